// The library pages list every book before they can show a cover. That read
// does not need the app's code, so the page starts it while that code is
// still loading, and the page's library store takes it over on its first
// listing instead of reading again.
import { BOOKS_STORE, runTransaction } from './libraryDatabase';
import { pageLibraryConnection } from './pageLibraryConnection';

let early: Promise<unknown[]> | undefined;

/** The stored book records as they are, unresolved; the store resolves them. */
export function startEarlyBookRead(): void {
  early ??= pageLibraryConnection()
    .get()
    .then((db) =>
      runTransaction<unknown[]>(db, [BOOKS_STORE], 'readonly', (stores, finish) => {
        const request = stores.books.getAll();
        request.onsuccess = () => finish(request.result);
      }),
    );
  // A failed read is left to the store, which reads again and reports it.
  early.catch(() => undefined);
}

/** The early read, once: a later listing must see later changes. */
export function takeEarlyBookRead(): Promise<unknown[]> | undefined {
  const taken = early;
  early = undefined;
  return taken;
}
