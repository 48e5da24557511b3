// The one word-state store of this page.
import { type VocabStore, createVocabStore } from './vocabStore';

let pageStore: VocabStore | undefined;

export function getVocabStore(): VocabStore {
  pageStore ??= createVocabStore();
  return pageStore;
}
