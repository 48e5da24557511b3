// The library: book records, their reading state, book files and covers, and
// what keeps them together; and the full-text search index over their text.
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
export {
  COLLECTIONS_STORAGE_KEY,
  createUserListsStore,
  getUserListsStore,
  RATINGS_STORAGE_KEY,
  REVIEWS_STORAGE_KEY,
  type UserListsStore,
  type UserListsStoreOptions,
} from './stores/userListsStore';
export { pairBooks, unpairBook } from './controllers/pairing';
export {
  loadLibraryAudiobook,
  removeBookFromLibrary,
  setReadingStatus,
  type LibraryAudiobook,
  type RemovalHooks,
} from './controllers/libraryBooks';
export { LIBRARY_CHANGE_EVENT, notifyLibraryChange, useLibraryChange } from './controllers/libraryChange';
export {
  createSyncLock,
  INTEGRATION_SYNC_LOCK,
  withSyncLock,
  type LockRequester,
  type SyncLock,
} from './controllers/syncLock';
export {
  createIntegrationScheduler,
  getIntegrationScheduler,
  INTEGRATION_DEBOUNCE_MS,
  INTEGRATION_MAX_DELAY_MS,
  INTEGRATION_MIN_INTERVAL_MS,
  runIntegrationPass,
  setIntegrationSteps,
  type IntegrationScheduler,
  type IntegrationSchedulerOptions,
  type IntegrationStep,
} from './controllers/integrationScheduler';
export {
  CHUNKS_BY_BOOK,
  CHUNKS_STORE,
  LibrarySearchStoreError,
  META_STORE,
  SEARCH_DB_NAME,
  SEARCH_DB_VERSION,
  SEARCH_UPGRADE_BLOCKED_MESSAGE,
  TERMS_STORE,
  createLibrarySearchStore,
  getLibrarySearchStore,
  type LibrarySearchStore,
  type LibrarySearchStoreOptions,
} from './search/searchStore';
export {
  bookFileName,
  buildLibraryIndex,
  indexBook,
  type BuildLibraryIndexDeps,
  type BuildProgress,
  type BuildResult,
  type IndexBookDeps,
  type IndexableBook,
} from './search/indexBook';
export * from './import';
export { pageLibraryDeps } from './controllers/pageLibraryDeps';
export type { LibraryScreenDeps } from './controllers/libraryScreenDeps';
export {
  importFiles,
  MAX_IMPORT_FILES,
  type ImportOne,
  type ImportSummary,
} from './controllers/importFiles';
export { BooksScreen } from './screens/BooksScreen';
export { SearchScreen } from './screens/SearchScreen';
export { LibraryHomeScreen } from './screens/LibraryHomeScreen';
export { BookDetailScreen } from './screens/BookDetailScreen';
