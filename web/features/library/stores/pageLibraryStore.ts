// The one library store of this page.
import { createWebLibraryStore, type LibraryStore } from './libraryStore';

let pageStore: LibraryStore | undefined;

export function getLibraryStore(): LibraryStore {
  pageStore ??= createWebLibraryStore();
  return pageStore;
}
