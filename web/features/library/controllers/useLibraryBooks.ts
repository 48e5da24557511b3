// The library's books and which of them are paired, loaded on mount and again
// on every library change.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { BookRecord } from '../../../core/library';
import type { LibraryStore } from '../stores/libraryStore';
import { useLibraryChange } from './libraryChange';

export interface LibraryBooks {
  books: BookRecord[];
  /** Hashes of books with a paired ebook or audiobook. */
  paired: ReadonlySet<string>;
  loaded: boolean;
  error: string | null;
  reload: () => void;
}

export function useLibraryBooks(store: LibraryStore): LibraryBooks {
  const [state, setState] = useState<Omit<LibraryBooks, 'reload'>>({
    books: [],
    paired: new Set(),
    loaded: false,
    error: null,
  });
  // Only the latest load may write: a slow first load must not replace a newer one.
  const generation = useRef(0);

  const reload = useCallback(() => {
    const current = ++generation.current;
    Promise.all([store.listBooks(), store.listConfigs()]).then(
      ([books, configs]) => {
        if (current !== generation.current) return;
        const paired = new Set(configs.filter((config) => config.companionHash).map((config) => config.bookHash));
        setState({ books, paired, loaded: true, error: null });
      },
      (error: unknown) => {
        if (current !== generation.current) return;
        setState((previous) => ({
          ...previous,
          loaded: true,
          error: error instanceof Error ? error.message : String(error),
        }));
      },
    );
  }, [store]);

  useEffect(() => {
    reload();
    return () => {
      generation.current++;
    };
  }, [reload]);
  useLibraryChange(reload);

  return { ...state, reload };
}
