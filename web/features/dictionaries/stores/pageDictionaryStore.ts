// The one dictionary store of this page.
import { createDictionaryStore, type DictionaryStore } from './dictionaryStore';

let pageStore: DictionaryStore | undefined;

export function getDictionaryStore(): DictionaryStore {
  pageStore ??= createDictionaryStore();
  return pageStore;
}
