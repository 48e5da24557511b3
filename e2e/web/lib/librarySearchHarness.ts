// The page-side module for the library search journeys: book indexing into the
// browser's own IndexedDB, the search over what was stored, and the engine's
// fixtures and CFI parts to check positions against.

export * as fixtures from '@ovra/renderer/testing';
export { openBookFile, resolveCfi } from '@ovra/renderer/testing/parts';
export { buildLibraryIndex, indexBook } from '../../../web/features/library/search/indexBook';
export { createLibrarySearchStore } from '../../../web/features/library/search/searchStore';
export { bookHitList, buildLibrarySearchIndex, hitExcerpt, searchLibrary } from '../../../web/core/librarySearch';
