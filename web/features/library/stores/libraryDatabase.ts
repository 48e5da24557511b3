// The library database: book records, book state records, book files and
// covers. Opened lazily once per store object and closed when another window
// upgrades it.
import { createDatabaseConnection, type DatabaseConnection, type DatabaseSchema } from '../../storage';

export const LIBRARY_DB_NAME = 'ovra';
export const LIBRARY_DB_VERSION = 2;

export const BOOKS_STORE = 'books';
export const CONFIGS_STORE = 'configs';
export const FILES_STORE = 'files';
export const COVERS_STORE = 'covers';
export const LIBRARY_STORES = [BOOKS_STORE, CONFIGS_STORE, FILES_STORE, COVERS_STORE] as const;
export type LibraryStoreName = (typeof LIBRARY_STORES)[number];

export const LIBRARY_UPGRADE_BLOCKED_MESSAGE = 'Ovra database upgrade blocked by another tab';

export class LibraryDatabaseError extends Error {
  override name = 'LibraryDatabaseError';
}

function upgrade(db: IDBDatabase): void {
  // Version 1 knew the same stores; an upgrade only adds the ones missing.
  const existing = db.objectStoreNames;
  if (!existing.contains(BOOKS_STORE)) db.createObjectStore(BOOKS_STORE, { keyPath: 'hash' });
  if (!existing.contains(CONFIGS_STORE)) db.createObjectStore(CONFIGS_STORE, { keyPath: 'bookHash' });
  if (!existing.contains(FILES_STORE)) db.createObjectStore(FILES_STORE);
  if (!existing.contains(COVERS_STORE)) db.createObjectStore(COVERS_STORE);
}

export const LIBRARY_SCHEMA: DatabaseSchema = {
  name: LIBRARY_DB_NAME,
  version: LIBRARY_DB_VERSION,
  upgrade,
  blocked: () => new LibraryDatabaseError(LIBRARY_UPGRADE_BLOCKED_MESSAGE),
  failed: () => new LibraryDatabaseError('Ovra database failed to open'),
};

export function createLibraryConnection(factory: IDBFactory): DatabaseConnection {
  return createDatabaseConnection(factory, LIBRARY_SCHEMA);
}

type Stores = Record<LibraryStoreName, IDBObjectStore>;

/**
 * Runs `work` inside one transaction over `names`. `work` issues its requests
 * synchronously or from request callbacks, reports its result with `finish`,
 * or gives up with `fail`, which aborts the transaction so nothing it wrote
 * stays. The promise settles when the transaction completes, and rejects with
 * the failure or the transaction's error when it aborts.
 */
export function runTransaction<T>(
  db: IDBDatabase,
  names: readonly LibraryStoreName[],
  mode: IDBTransactionMode,
  work: (stores: Stores, finish: (value: T) => void, fail: (error: unknown) => void) => void,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const tx = db.transaction([...names], mode);
    let result: { value: T } | undefined;
    let failure: { error: unknown } | undefined;
    const fail = (error: unknown) => {
      failure ??= { error };
      tx.abort();
    };
    tx.oncomplete = () => {
      if (result) resolve(result.value);
      else reject(new LibraryDatabaseError('Library transaction finished without a result'));
    };
    tx.onabort = () =>
      reject(failure ? failure.error : (tx.error ?? new LibraryDatabaseError('Library transaction aborted')));
    const stores = {} as Stores;
    for (const name of names) stores[name] = tx.objectStore(name);
    try {
      work(
        stores,
        (value) => {
          result = { value };
        },
        fail,
      );
    } catch (error) {
      fail(error);
    }
  });
}

/** Reads one key inside a transaction and hands its value on. */
export function readKey(store: IDBObjectStore, key: IDBValidKey, then: (value: unknown) => void): void {
  const request = store.get(key);
  request.onsuccess = () => then(request.result);
}

/** The keys from `prefix` up to `prefix` followed by U+FFFF: every key that starts with it. */
export function prefixRange(prefix: string): IDBKeyRange {
  return IDBKeyRange.bound(prefix, `${prefix}\uffff`);
}
