// The library: book records, their reading state, book files and covers, and
// what keeps them together.
export {
  COVERS_STORE,
  BOOKS_STORE,
  CONFIGS_STORE,
  FILES_STORE,
  LIBRARY_DB_NAME,
  LIBRARY_DB_VERSION,
  LIBRARY_UPGRADE_BLOCKED_MESSAGE,
  LibraryDatabaseError,
} from './stores/libraryDatabase';
export {
  audioFileKey,
  cachedAudioPrefix,
  createWebLibraryStore,
  type BookStateUpdate,
  type BookUpdate,
  type LibraryStore,
  type LibraryStoreOptions,
} from './stores/libraryStore';
export { getLibraryStore } from './stores/pageLibraryStore';
