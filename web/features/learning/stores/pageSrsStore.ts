// The one review store of this page.
import { createSrsStore, type SrsStore } from './srsStore';

let pageStore: SrsStore | undefined;

export function getSrsStore(): SrsStore {
  pageStore ??= createSrsStore({ indexedDB: globalThis.indexedDB });
  return pageStore;
}
