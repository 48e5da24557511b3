// The library database: book records, book state records, book files and
// covers. Opened lazily once per store object and closed when another window
// upgrades it.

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

export interface LibraryConnection {
  /** The open database, opening it on first use. */
  get(): Promise<IDBDatabase>;
  close(): void;
}

function upgrade(db: IDBDatabase): void {
  // Version 1 knew the same stores; an upgrade only adds the ones missing.
  const existing = db.objectStoreNames;
  if (!existing.contains(BOOKS_STORE)) db.createObjectStore(BOOKS_STORE, { keyPath: 'hash' });
  if (!existing.contains(CONFIGS_STORE)) db.createObjectStore(CONFIGS_STORE, { keyPath: 'bookHash' });
  if (!existing.contains(FILES_STORE)) db.createObjectStore(FILES_STORE);
  if (!existing.contains(COVERS_STORE)) db.createObjectStore(COVERS_STORE);
}

function openDatabase(factory: IDBFactory, onClosedByUpgrade: () => void): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let settled = false;
    const request = factory.open(LIBRARY_DB_NAME, LIBRARY_DB_VERSION);
    request.onupgradeneeded = () => upgrade(request.result);
    request.onblocked = () => {
      settled = true;
      reject(new LibraryDatabaseError(LIBRARY_UPGRADE_BLOCKED_MESSAGE));
    };
    request.onerror = () => {
      if (settled) return;
      settled = true;
      reject(request.error ?? new LibraryDatabaseError('Ovra database failed to open'));
    };
    request.onsuccess = () => {
      const db = request.result;
      // The caller already gave up on a blocked open; do not keep a stray connection.
      if (settled) {
        db.close();
        return;
      }
      settled = true;
      db.onversionchange = () => {
        db.close();
        onClosedByUpgrade();
      };
      resolve(db);
    };
  });
}

export function createLibraryConnection(factory: IDBFactory): LibraryConnection {
  let pending: Promise<IDBDatabase> | null = null;
  return {
    get() {
      if (!pending) {
        const opening = openDatabase(factory, () => {
          if (pending === opening) pending = null;
        });
        pending = opening;
        // A failed open is tried again on the next use.
        opening.catch(() => {
          if (pending === opening) pending = null;
        });
      }
      return pending;
    },
    close() {
      const current = pending;
      pending = null;
      current?.then(
        (db) => db.close(),
        () => undefined,
      );
    },
  };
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
