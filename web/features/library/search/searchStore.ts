// The full-text search index: one meta record per book, the book's text
// chunks and its token counts. Opened lazily once per store object; closed
// when another window upgrades the database.

import {
  type BookTerms,
  type SearchChunkRecord,
  type SearchIndexMeta,
  bookTermsOf,
  resolveBookTerms,
  resolveSearchChunk,
  resolveSearchIndexMeta,
  toBookTermsRecord,
} from '../../../core/librarySearch';
import { createDatabaseConnection, type DatabaseSchema } from '../../storage';

export const SEARCH_DB_NAME = 'ovra-library-search';
/**
 * Version 2 added the token counts. Books indexed before have none, so the
 * upgrade empties the index and the next build indexes every book again.
 */
export const SEARCH_DB_VERSION = 2;
export const META_STORE = 'meta';
export const CHUNKS_STORE = 'chunks';
export const CHUNKS_BY_BOOK = 'byBook';
/** Per book, its chunks' token counts: the search page ranks from these without segmenting the text again. */
export const TERMS_STORE = 'terms';

export const SEARCH_UPGRADE_BLOCKED_MESSAGE = 'Ovra library-search upgrade blocked by another tab';

export class LibrarySearchStoreError extends Error {
  override name = 'LibrarySearchStoreError';
}

export interface LibrarySearchStore {
  getMeta(bookHash: string): Promise<SearchIndexMeta | undefined>;
  allMeta(): Promise<SearchIndexMeta[]>;
  /**
   * Replaces the book's chunks, token counts and meta in one transaction: the
   * old chunks go, the new ones, the counts and the meta are put. Counts not
   * given are made from the chunks here.
   */
  saveIndex(meta: SearchIndexMeta, chunks: readonly SearchChunkRecord[], terms?: BookTerms): Promise<void>;
  allChunks(): Promise<SearchChunkRecord[]>;
  /** Every book's token counts that are whole; a book without is counted from its chunks by the search page. */
  allTerms(): Promise<BookTerms[]>;
  deleteBook(bookHash: string): Promise<void>;
  /** Empties every store. */
  clear(): Promise<void>;
  close(): void;
}

export interface LibrarySearchStoreOptions {
  indexedDB?: IDBFactory;
}

const SEARCH_SCHEMA: DatabaseSchema = {
  name: SEARCH_DB_NAME,
  version: SEARCH_DB_VERSION,
  upgrade(db, oldVersion) {
    // Books indexed before token counts were stored lose their entries and are indexed again.
    if (oldVersion === 1) {
      db.deleteObjectStore(META_STORE);
      db.deleteObjectStore(CHUNKS_STORE);
    }
    if (!db.objectStoreNames.contains(META_STORE)) db.createObjectStore(META_STORE, { keyPath: 'bookHash' });
    if (!db.objectStoreNames.contains(CHUNKS_STORE)) {
      db.createObjectStore(CHUNKS_STORE, { keyPath: 'key' }).createIndex(CHUNKS_BY_BOOK, 'bookHash');
    }
    if (!db.objectStoreNames.contains(TERMS_STORE)) db.createObjectStore(TERMS_STORE, { keyPath: 'bookHash' });
  },
  blocked: () => new LibrarySearchStoreError(SEARCH_UPGRADE_BLOCKED_MESSAGE),
  failed: () => new LibrarySearchStoreError('Ovra library-search database failed to open'),
};

type StoreName = typeof META_STORE | typeof CHUNKS_STORE | typeof TERMS_STORE;

/** Runs `work` in one transaction and settles when it completes, with what `work` reported through `finish`. */
function transact<T>(
  db: IDBDatabase,
  names: readonly StoreName[],
  mode: IDBTransactionMode,
  work: (tx: IDBTransaction, finish: (value: T) => void) => void,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const tx = db.transaction([...names], mode);
    let result: { value: T } | undefined;
    tx.oncomplete = () => {
      if (result) resolve(result.value);
      else reject(new LibrarySearchStoreError('Library-search transaction finished without a result'));
    };
    tx.onabort = () => reject(tx.error ?? new LibrarySearchStoreError('Library-search transaction aborted'));
    try {
      work(tx, (value) => {
        result = { value };
      });
    } catch (error) {
      tx.abort();
      reject(error);
    }
  });
}

function deleteChunksOf(chunks: IDBObjectStore, bookHash: string, then: () => void): void {
  const request = chunks.index(CHUNKS_BY_BOOK).getAllKeys(bookHash);
  request.onsuccess = () => {
    for (const key of request.result) chunks.delete(key);
    then();
  };
}

function resolvedList<T>(values: readonly unknown[], resolve: (value: unknown) => T | null): T[] {
  const out: T[] = [];
  for (const value of values) {
    const resolved = resolve(value);
    if (resolved) out.push(resolved);
  }
  return out;
}

export function createLibrarySearchStore(options: LibrarySearchStoreOptions = {}): LibrarySearchStore {
  const connection = createDatabaseConnection(options.indexedDB ?? globalThis.indexedDB, SEARCH_SCHEMA);
  const database = () => connection.get();

  return {
    async getMeta(bookHash) {
      const db = await database();
      return transact<SearchIndexMeta | undefined>(db, [META_STORE], 'readonly', (tx, finish) => {
        const request = tx.objectStore(META_STORE).get(bookHash);
        request.onsuccess = () => finish(resolveSearchIndexMeta(request.result) ?? undefined);
      });
    },

    async allMeta() {
      const db = await database();
      return transact<SearchIndexMeta[]>(db, [META_STORE], 'readonly', (tx, finish) => {
        const request = tx.objectStore(META_STORE).getAll();
        request.onsuccess = () => finish(resolvedList(request.result, resolveSearchIndexMeta));
      });
    },

    async saveIndex(meta, chunks, terms) {
      const foreign = chunks.find((chunk) => chunk.bookHash !== meta.bookHash);
      if (foreign) throw new LibrarySearchStoreError(`Chunk ${foreign.key} does not belong to book ${meta.bookHash}`);
      if (terms && terms.bookHash !== meta.bookHash) {
        throw new LibrarySearchStoreError(`Token counts of ${terms.bookHash} do not belong to book ${meta.bookHash}`);
      }
      const counted = toBookTermsRecord(terms ?? bookTermsOf(meta.bookHash, chunks));
      const db = await database();
      await transact<void>(db, [META_STORE, CHUNKS_STORE, TERMS_STORE], 'readwrite', (tx, finish) => {
        const store = tx.objectStore(CHUNKS_STORE);
        deleteChunksOf(store, meta.bookHash, () => {
          for (const chunk of chunks) store.put(chunk);
          tx.objectStore(TERMS_STORE).put(counted);
          tx.objectStore(META_STORE).put(meta);
          finish(undefined);
        });
      });
    },

    async allChunks() {
      const db = await database();
      return transact<SearchChunkRecord[]>(db, [CHUNKS_STORE], 'readonly', (tx, finish) => {
        const request = tx.objectStore(CHUNKS_STORE).getAll();
        request.onsuccess = () => finish(resolvedList(request.result, resolveSearchChunk));
      });
    },

    async allTerms() {
      const db = await database();
      return transact<BookTerms[]>(db, [TERMS_STORE], 'readonly', (tx, finish) => {
        const request = tx.objectStore(TERMS_STORE).getAll();
        request.onsuccess = () => finish(resolvedList(request.result, resolveBookTerms));
      });
    },

    async deleteBook(bookHash) {
      const db = await database();
      await transact<void>(db, [META_STORE, CHUNKS_STORE, TERMS_STORE], 'readwrite', (tx, finish) => {
        tx.objectStore(META_STORE).delete(bookHash);
        tx.objectStore(TERMS_STORE).delete(bookHash);
        deleteChunksOf(tx.objectStore(CHUNKS_STORE), bookHash, () => finish(undefined));
      });
    },

    async clear() {
      const db = await database();
      await transact<void>(db, [META_STORE, CHUNKS_STORE, TERMS_STORE], 'readwrite', (tx, finish) => {
        tx.objectStore(META_STORE).clear();
        tx.objectStore(CHUNKS_STORE).clear();
        tx.objectStore(TERMS_STORE).clear();
        finish(undefined);
      });
    },

    close() {
      connection.close();
    },
  };
}

let pageStore: LibrarySearchStore | undefined;

/** The one search store of this page. */
export function getLibrarySearchStore(): LibrarySearchStore {
  pageStore ??= createLibrarySearchStore();
  return pageStore;
}
