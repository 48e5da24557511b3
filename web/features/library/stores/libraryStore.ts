// The library store: book records, book state records, book files, audio files
// and covers in the "ovra" database. Several features write the same records
// (import, online enrichment, sync, the reader, the player), so every partial
// write is a read-modify-write inside one readwrite transaction: a late writer
// never puts back fields another writer has changed since.
import {
  applyPatch,
  isBookHash,
  resolveBookRecord,
  resolveBookStateRecord,
  type BookPatch,
  type BookRecord,
  type BookStatePatch,
  type BookStateRecord,
} from '../../../core/library';
import {
  BOOKS_STORE,
  CONFIGS_STORE,
  COVERS_STORE,
  createLibraryConnection,
  FILES_STORE,
  LibraryDatabaseError,
  LIBRARY_STORES,
  type LibraryStoreName,
  prefixRange,
  readKey,
  runTransaction,
} from './libraryDatabase';
import type { DatabaseConnection } from '../../storage';

/** A patch, or a function given the current record inside the write that returns one (or nothing to change nothing). */
export type BookUpdate = BookPatch | ((current: BookRecord | undefined) => BookPatch | undefined);
export type BookStateUpdate = BookStatePatch | ((current: BookStateRecord | undefined) => BookStatePatch | undefined);

export interface LibraryStore {
  /** Every live book (no `deletedAt`), most recently updated first. */
  listBooks(): Promise<BookRecord[]>;
  /**
   * The live record of a book. A tombstone (a record with `deletedAt`) reads as
   * no book: importing the file again finds nothing and stores a fresh record
   * with `putBook`, which revives the hash.
   */
  getBook(hash: string): Promise<BookRecord | undefined>;
  /**
   * Stores a complete record, replacing whatever was stored under its hash,
   * tombstone included. For changes to an existing book use `updateBook`.
   */
  putBook(record: BookRecord): Promise<void>;
  /**
   * Reads, patches and writes the book record in one transaction and returns
   * the stored result. `updatedAt` becomes now unless the patch sets it. A
   * missing book or a tombstone counts as absent: the patch is then applied to
   * an empty record and stored only when it carries a `format` and a `title`
   * (so sync can create a book, while a late enrichment of a removed book
   * writes nothing and returns `undefined`).
   */
  updateBook(hash: string, update: BookUpdate): Promise<BookRecord | undefined>;
  /**
   * Removes the book record, the state record, the book file, its "audio:" and
   * "audiocache:" files and the cover, all in one transaction: either all go or
   * none does.
   */
  deleteBook(hash: string): Promise<void>;

  listConfigs(): Promise<BookStateRecord[]>;
  getConfig(hash: string): Promise<BookStateRecord | undefined>;
  /** Stores a complete state record; for changes use `updateConfig`. */
  putConfig(record: BookStateRecord): Promise<void>;
  /**
   * Reads, patches and writes the state record in one transaction, creating it
   * (`bookHash` and now) when missing, and returns the stored result.
   * `updatedAt` becomes now unless the patch sets it.
   */
  updateConfig(hash: string, update: BookStateUpdate): Promise<BookStateRecord>;

  getBookFile(hash: string): Promise<Blob | undefined>;
  putBookFile(hash: string, file: Blob): Promise<void>;
  /** A new book's record and file in one transaction: an import cut short leaves neither. */
  putBookWithFile(record: BookRecord, file: Blob): Promise<void>;
  getBookCover(hash: string): Promise<Blob | undefined>;
  putBookCover(hash: string, cover: Blob): Promise<void>;
  /** A file of an imported audiobook, by its index from 0. */
  getAudioFile(hash: string, index: number): Promise<Blob | undefined>;
  putAudioFile(hash: string, index: number, file: Blob): Promise<void>;

  /** Downloaded copies of streamed audio, kept under keys of the listening features. */
  getCachedAudio(key: string): Promise<Blob | undefined>;
  putCachedAudio(key: string, blob: Blob): Promise<void>;
  deleteCachedAudio(key: string): Promise<void>;
  cachedAudioKeys(prefix: string): Promise<string[]>;
  clearCachedAudio(prefix: string): Promise<void>;

  close(): void;
}

export interface LibraryStoreOptions {
  indexedDB?: IDBFactory;
  /** A connection shared with others of the page; one of its own over `indexedDB` by default. */
  connection?: DatabaseConnection;
  /**
   * A read of the stored book records already under way, taken over by the
   * first listing (a later listing reads afresh). A failed read is retried.
   */
  earlyBooks?: () => Promise<unknown[]> | undefined;
  /** Asked once per store for persistent storage; `navigator.storage` by default. */
  storage?: { persist(): Promise<boolean> };
  now?: () => number;
}

export function audioFileKey(hash: string, index: number): string {
  return `audio:${hash}:${index}`;
}

export function cachedAudioPrefix(hash: string): string {
  return `audiocache:${hash}:`;
}

function resolveBlob(value: unknown): Blob | undefined {
  return value instanceof Blob ? value : undefined;
}

function notABookHash(hash: unknown): never {
  throw new LibraryDatabaseError(`Not a book hash: ${String(hash).slice(0, 80)}`);
}

function checkHash(hash: string): string {
  return isBookHash(hash) ? hash : notABookHash(hash);
}

function resolveLive(value: unknown): BookRecord | undefined {
  const record = resolveBookRecord(value);
  return record && record.deletedAt === undefined ? record : undefined;
}

export function createWebLibraryStore(options: LibraryStoreOptions = {}): LibraryStore {
  const connection = options.connection ?? createLibraryConnection(options.indexedDB ?? globalThis.indexedDB);
  let earlyBooks = options.earlyBooks;
  const now = options.now ?? Date.now;
  let persistAsked = false;

  function askPersistence(): void {
    if (persistAsked) return;
    persistAsked = true;
    const storage = options.storage ?? (typeof navigator === 'undefined' ? undefined : navigator.storage);
    // Persistence is a wish, not a requirement: a refusal or a missing API changes nothing.
    storage?.persist?.().catch(() => undefined);
  }

  async function open(): Promise<IDBDatabase> {
    askPersistence();
    return connection.get();
  }

  async function transact<T>(
    names: readonly LibraryStoreName[],
    mode: IDBTransactionMode,
    work: Parameters<typeof runTransaction<T>>[3],
  ): Promise<T> {
    return runTransaction(await open(), names, mode, work);
  }

  function get(name: LibraryStoreName, key: IDBValidKey): Promise<unknown> {
    return transact<unknown>([name], 'readonly', (stores, finish) => readKey(stores[name], key, finish));
  }

  function put(name: LibraryStoreName, value: unknown, key?: IDBValidKey): Promise<void> {
    return transact<void>([name], 'readwrite', (stores, finish) => {
      stores[name].put(value, key);
      finish();
    });
  }

  function getAll(name: LibraryStoreName): Promise<unknown[]> {
    return transact<unknown[]>([name], 'readonly', (stores, finish) => {
      const request = stores[name].getAll();
      request.onsuccess = () => finish(request.result);
    });
  }

  return {
    async listBooks() {
      askPersistence();
      const early = earlyBooks?.();
      earlyBooks = undefined;
      const stored = (early && (await early.catch(() => undefined))) ?? (await getAll(BOOKS_STORE));
      const books = stored.flatMap((value) => resolveLive(value) ?? []);
      return books.sort((a, b) => b.updatedAt - a.updatedAt);
    },

    async getBook(hash) {
      return resolveLive(await get(BOOKS_STORE, hash));
    },

    async putBook(record) {
      return put(BOOKS_STORE, resolveBookRecord(record) ?? notABookHash(record.hash));
    },

    updateBook(hash, update) {
      return transact<BookRecord | undefined>([BOOKS_STORE], 'readwrite', (stores, finish, fail) => {
        readKey(stores.books, hash, (stored) => {
          try {
            const current = resolveLive(stored);
            const patch = typeof update === 'function' ? update(current) : update;
            if (!patch) return finish(current);
            const merged = applyPatch<Record<string, unknown>>(
              { ...(current ?? { hash }) },
              { updatedAt: now(), ...patch, hash },
            );
            if (!current && (typeof merged.format !== 'string' || typeof merged.title !== 'string')) {
              return finish(undefined);
            }
            const next = resolveBookRecord(merged);
            if (next) stores.books.put(next);
            finish(next);
          } catch (error) {
            fail(error);
          }
        });
      });
    },

    deleteBook(hash) {
      return transact<void>(LIBRARY_STORES, 'readwrite', (stores, finish) => {
        stores.books.delete(hash);
        stores.configs.delete(hash);
        stores.files.delete(hash);
        // The ":" after the hash keeps another book whose hash merely starts the same out of the range.
        stores.files.delete(prefixRange(`audio:${hash}:`));
        stores.files.delete(prefixRange(cachedAudioPrefix(hash)));
        stores.covers.delete(hash);
        finish();
      });
    },

    async listConfigs() {
      return (await getAll(CONFIGS_STORE)).flatMap((value) => resolveBookStateRecord(value) ?? []);
    },

    async getConfig(hash) {
      return resolveBookStateRecord(await get(CONFIGS_STORE, hash));
    },

    async putConfig(record) {
      return put(CONFIGS_STORE, resolveBookStateRecord(record) ?? notABookHash(record.bookHash));
    },

    updateConfig(hash, update) {
      return transact<BookStateRecord>([CONFIGS_STORE], 'readwrite', (stores, finish, fail) => {
        readKey(stores.configs, hash, (stored) => {
          try {
            const current = resolveBookStateRecord(stored);
            const patch = typeof update === 'function' ? update(current) : update;
            const base: BookStateRecord = current ?? { bookHash: hash, updatedAt: now() };
            if (!patch) return finish(base);
            const merged = applyPatch<Record<string, unknown>>(
              { ...base },
              { updatedAt: now(), ...patch, bookHash: hash },
            );
            const next = resolveBookStateRecord(merged) ?? base;
            stores.configs.put(next);
            finish(next);
          } catch (error) {
            fail(error);
          }
        });
      });
    },

    async getBookFile(hash) {
      return resolveBlob(await get(FILES_STORE, hash));
    },

    async putBookFile(hash, file) {
      return put(FILES_STORE, file, checkHash(hash));
    },

    async putBookWithFile(record, file) {
      const resolved = resolveBookRecord(record) ?? notABookHash(record.hash);
      return transact<void>([BOOKS_STORE, FILES_STORE], 'readwrite', (stores, finish) => {
        stores[FILES_STORE].put(file, resolved.hash);
        stores[BOOKS_STORE].put(resolved);
        finish();
      });
    },

    async getBookCover(hash) {
      return resolveBlob(await get(COVERS_STORE, hash));
    },

    async putBookCover(hash, cover) {
      return put(COVERS_STORE, cover, checkHash(hash));
    },

    async getAudioFile(hash, index) {
      return resolveBlob(await get(FILES_STORE, audioFileKey(hash, index)));
    },

    async putAudioFile(hash, index, file) {
      if (!Number.isInteger(index) || index < 0) throw new LibraryDatabaseError(`Not an audio file index: ${index}`);
      return put(FILES_STORE, file, audioFileKey(checkHash(hash), index));
    },

    async getCachedAudio(key) {
      return resolveBlob(await get(FILES_STORE, key));
    },

    putCachedAudio(key, blob) {
      return put(FILES_STORE, blob, key);
    },

    deleteCachedAudio(key) {
      return transact<void>([FILES_STORE], 'readwrite', (stores, finish) => {
        stores.files.delete(key);
        finish();
      });
    },

    cachedAudioKeys(prefix) {
      return transact<string[]>([FILES_STORE], 'readonly', (stores, finish) => {
        const request = stores.files.getAllKeys(prefixRange(prefix));
        request.onsuccess = () => finish(request.result.filter((key): key is string => typeof key === 'string'));
      });
    },

    clearCachedAudio(prefix) {
      return transact<void>([FILES_STORE], 'readwrite', (stores, finish) => {
        stores.files.delete(prefixRange(prefix));
        finish();
      });
    },

    close() {
      connection.close();
    },
  };
}
