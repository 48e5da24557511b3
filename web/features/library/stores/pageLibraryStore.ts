// The one library store of this page. Its first listing takes over the read
// of the book records that the page started while loading.
import { takeEarlyBookRead } from './earlyBookRead';
import { createWebLibraryStore, type LibraryStore } from './libraryStore';
import { pageLibraryConnection } from './pageLibraryConnection';

let pageStore: LibraryStore | undefined;

export function getLibraryStore(): LibraryStore {
  pageStore ??= createWebLibraryStore({ connection: pageLibraryConnection(), earlyBooks: takeEarlyBookRead });
  return pageStore;
}
