// The library's books and, for views that mark them, which of them are
// paired; loaded on mount and again on every library change. The books are
// shown as soon as they are read: the pairing marks need every book state
// record, a larger read that only adds marks and never holds the list back.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { BookRecord } from '../../../core/library';
import type { LibraryStore } from '../stores/libraryStore';
import { useLibraryChange } from './libraryChange';

export interface LibraryBooks {
  books: BookRecord[];
  /** Hashes of books with a paired ebook or audiobook; empty unless asked for. */
  paired: ReadonlySet<string>;
  loaded: boolean;
  error: string | null;
  reload: () => void;
}

const NONE: ReadonlySet<string> = new Set();

export function useLibraryBooks(store: LibraryStore, { withPairs = false } = {}): LibraryBooks {
  const [state, setState] = useState<Omit<LibraryBooks, 'reload'>>({
    books: [],
    paired: NONE,
    loaded: false,
    error: null,
  });
  // Only the latest load may write: a slow first load must not replace a newer one.
  const generation = useRef(0);

  const reload = useCallback(() => {
    const current = ++generation.current;
    const latest = () => current === generation.current;
    store.listBooks().then(
      (books) => {
        if (latest()) setState((previous) => ({ ...previous, books, loaded: true, error: null }));
      },
      (error: unknown) => {
        if (!latest()) return;
        setState((previous) => ({
          ...previous,
          loaded: true,
          error: error instanceof Error ? error.message : String(error),
        }));
      },
    );
    if (!withPairs) return;
    store.listConfigs().then(
      (configs) => {
        if (!latest()) return;
        const paired = new Set(configs.filter((config) => config.companionHash).map((config) => config.bookHash));
        setState((previous) => ({ ...previous, paired }));
      },
      // Without the state records the books are shown unmarked.
      () => undefined,
    );
  }, [store, withPairs]);

  useEffect(() => {
    reload();
    return () => {
      generation.current++;
    };
  }, [reload]);
  useLibraryChange(reload);

  return { ...state, reload };
}
