// The search page's state: the index built on load from every stored chunk
// and the token counts stored with them,
// the books and their index records, the debounced query and its results,
// and building or clearing the index.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { BookRecord } from '../../../core/library';
import {
  buildLibrarySearchIndex,
  type LibrarySearchIndex,
  type LibrarySearchResult,
  type LibrarySearchSort,
  type SearchIndexMeta,
  searchLibrary,
} from '../../../core/librarySearch';
import { buildLibraryIndex, type BuildProgress } from '../search/indexBook';
import type { LibrarySearchStore } from '../search/searchStore';
import type { LibraryStore } from '../stores/libraryStore';

export const SEARCH_DEBOUNCE_MS = 500;

export interface LibrarySearchState {
  books: BookRecord[];
  meta: SearchIndexMeta[];
  loaded: boolean;
  /** The index could not be read; the page then has nothing indexed. */
  unavailable: boolean;
  building: BuildProgress | null;
  result: LibrarySearchResult | null;
  /** The query the result answers, once the typing has paused. */
  settledQuery: string;
  build: () => void;
  clear: () => void;
}

export interface LibrarySearchOptions {
  store: LibraryStore;
  searchStore: LibrarySearchStore;
  query: string;
  scope: ReadonlySet<string>;
  sort: LibrarySearchSort;
  debounceMs?: number;
}

export function useLibrarySearch(options: LibrarySearchOptions): LibrarySearchState {
  const { store, searchStore, query, scope, sort, debounceMs = SEARCH_DEBOUNCE_MS } = options;
  const [books, setBooks] = useState<BookRecord[]>([]);
  const [meta, setMeta] = useState<SearchIndexMeta[]>([]);
  const [index, setIndex] = useState<LibrarySearchIndex | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [unavailable, setUnavailable] = useState(false);
  const [building, setBuilding] = useState<BuildProgress | null>(null);
  const [settledQuery, setSettledQuery] = useState(query);
  const alive = useRef(true);

  const load = useCallback(async () => {
    const library = await store.listBooks().catch(() => [] as BookRecord[]);
    try {
      const [chunks, terms, records] = await Promise.all([
        searchStore.allChunks(),
        searchStore.allTerms(),
        searchStore.allMeta(),
      ]);
      if (!alive.current) return;
      setIndex(buildLibrarySearchIndex(chunks, terms));
      setMeta(records);
      setUnavailable(false);
    } catch {
      if (!alive.current) return;
      setIndex(buildLibrarySearchIndex([]));
      setMeta([]);
      setUnavailable(true);
    }
    setBooks(library);
    setLoaded(true);
  }, [store, searchStore]);

  useEffect(() => {
    alive.current = true;
    void load();
    return () => {
      alive.current = false;
    };
  }, [load]);

  useEffect(() => {
    if (debounceMs <= 0) {
      setSettledQuery(query);
      return;
    }
    const timer = setTimeout(() => setSettledQuery(query), debounceMs);
    return () => clearTimeout(timer);
  }, [query, debounceMs]);

  const result = useMemo(
    () => (index && settledQuery.trim() ? searchLibrary(index, settledQuery, { scope, sort }) : null),
    [index, settledQuery, scope, sort],
  );

  const build = useCallback(() => {
    if (building) return;
    setBuilding({ done: 0, total: 0 });
    buildLibraryIndex(books, {
      store: searchStore,
      readBookFile: (hash) => store.getBookFile(hash),
      onProgress: (progress) => alive.current && setBuilding(progress),
    })
      .catch(() => undefined)
      .finally(() => {
        if (!alive.current) return;
        setBuilding(null);
        void load();
      });
  }, [building, books, searchStore, store, load]);

  const clear = useCallback(() => {
    searchStore
      .clear()
      .catch(() => undefined)
      .finally(() => void load());
  }, [searchStore, load]);

  return { books, meta, loaded, unavailable, building, result, settledQuery, build, clear };
}
