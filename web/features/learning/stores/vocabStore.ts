// Word states in the "ovra-vocab" database: one record per word and
// language, and the words this device set back to "new", which only the
// vocabulary sync reads. Opened lazily once; a connection closes itself when
// another window upgrades the database and the next call reopens it.

import { type VocabRecord, resolveVocabRecord } from '../../../core/vocab';
import { createDatabaseConnection, type DatabaseConnection } from '../../storage';

export const VOCAB_DB_NAME = 'ovra-vocab';
export const VOCAB_DB_VERSION = 1;
export const WORDS_STORE = 'words';
export const REMOVALS_STORE = 'removals';
export const BY_LANG_INDEX = 'byLang';
export const VOCAB_UPGRADE_BLOCKED_MESSAGE = 'Ovra vocab store upgrade blocked by another tab';

export class VocabStoreError extends Error {
  override name = 'VocabStoreError';
}

/** A word the user set back to "new" here, until sync has told the other devices. */
export interface VocabRemoval {
  key: string;
  targetLang: string;
  lemmaKey: string;
  removedAt: number;
}

export interface VocabStore {
  /** Records whose `targetLang` is exactly `lang`. */
  loadByLang(lang: string): Promise<VocabRecord[]>;
  loadAll(): Promise<VocabRecord[]>;
  put(record: VocabRecord): Promise<void>;
  /** All in one transaction: a word-list import or a marked selection is one write. */
  putMany(records: readonly VocabRecord[]): Promise<void>;
  /** The user set the word back to "new": its record goes and the removal is remembered for sync. */
  remove(key: string): Promise<void>;
  /** Records removed on another device: deleted without a trace. */
  removeMany(keys: readonly string[]): Promise<void>;
  loadRemovals(): Promise<VocabRemoval[]>;
  clearRemovals(keys: readonly string[]): Promise<void>;
  close(): void;
}

export interface VocabStoreOptions {
  factory?: IDBFactory;
  now?: () => number;
}

function upgrade(db: IDBDatabase): void {
  if (!db.objectStoreNames.contains(WORDS_STORE)) {
    const words = db.createObjectStore(WORDS_STORE, { keyPath: 'key' });
    words.createIndex(BY_LANG_INDEX, 'targetLang', { unique: false });
  }
  if (!db.objectStoreNames.contains(REMOVALS_STORE)) db.createObjectStore(REMOVALS_STORE, { keyPath: 'key' });
}

function transact<T>(
  db: IDBDatabase,
  names: string[],
  mode: IDBTransactionMode,
  work: (tx: IDBTransaction) => () => T,
): Promise<T> {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(names, mode);
    let result: () => T = () => undefined as T;
    tx.oncomplete = () => resolve(result());
    tx.onabort = () => reject(tx.error ?? new VocabStoreError('Ovra vocab transaction aborted'));
    try {
      result = work(tx);
    } catch (error) {
      tx.abort();
      reject(error);
    }
  });
}

function readAll(source: IDBObjectStore | IDBIndex, query?: IDBValidKey): () => unknown[] {
  const request = query === undefined ? source.getAll() : source.getAll(query);
  return () => (request.result as unknown[]) ?? [];
}

const isRecordLike = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;

export function createVocabStore(options: VocabStoreOptions = {}): VocabStore {
  const now = options.now ?? Date.now;
  // The factory is looked up on first use, so a store made before IndexedDB exists still works.
  let connection: DatabaseConnection | undefined;
  const db = (): Promise<IDBDatabase> => {
    if (!connection) {
      const factory = options.factory ?? globalThis.indexedDB;
      if (!factory) return Promise.reject(new VocabStoreError('IndexedDB is not available'));
      connection = createDatabaseConnection(factory, {
        name: VOCAB_DB_NAME,
        version: VOCAB_DB_VERSION,
        upgrade,
        blocked: () => new VocabStoreError(VOCAB_UPGRADE_BLOCKED_MESSAGE),
        failed: () => new VocabStoreError('Ovra vocab store failed to open'),
      });
    }
    return connection.get();
  };

  // Every record read back passes the resolver; a record whose stored key no
  // longer matches its fields is left out rather than trusted.
  const resolveAll = (values: unknown[]): VocabRecord[] => {
    const out: VocabRecord[] = [];
    const at = now();
    for (const value of values) {
      if (!isRecordLike(value)) continue;
      const record = resolveVocabRecord(value as Parameters<typeof resolveVocabRecord>[0], at);
      if (record && record.key === value.key) out.push(record);
    }
    return out;
  };

  async function write(records: readonly VocabRecord[]): Promise<void> {
    if (records.length === 0) return;
    await transact(await db(), [WORDS_STORE, REMOVALS_STORE], 'readwrite', (tx) => {
      const words = tx.objectStore(WORDS_STORE);
      const removals = tx.objectStore(REMOVALS_STORE);
      for (const record of records) {
        words.put(record);
        // Marked again before sync ran: the word is no longer a removal.
        removals.delete(record.key);
      }
      return () => undefined;
    });
  }

  return {
    async loadByLang(lang) {
      const values = await transact(await db(), [WORDS_STORE], 'readonly', (tx) =>
        readAll(tx.objectStore(WORDS_STORE).index(BY_LANG_INDEX), lang),
      );
      return resolveAll(values);
    },
    async loadAll() {
      return resolveAll(
        await transact(await db(), [WORDS_STORE], 'readonly', (tx) => readAll(tx.objectStore(WORDS_STORE))),
      );
    },
    put: (record) => write([record]),
    putMany: (records) => write(records),
    async remove(key) {
      await transact(await db(), [WORDS_STORE, REMOVALS_STORE], 'readwrite', (tx) => {
        const words = tx.objectStore(WORDS_STORE);
        const request = words.get(key);
        request.onsuccess = () => {
          const found = request.result as unknown;
          if (!isRecordLike(found)) return;
          words.delete(key);
          const { targetLang, lemmaKey } = found;
          if (typeof targetLang === 'string' && typeof lemmaKey === 'string') {
            const removal: VocabRemoval = { key, targetLang, lemmaKey, removedAt: now() };
            tx.objectStore(REMOVALS_STORE).put(removal);
          }
        };
        return () => undefined;
      });
    },
    async removeMany(keys) {
      if (keys.length === 0) return;
      await transact(await db(), [WORDS_STORE], 'readwrite', (tx) => {
        const words = tx.objectStore(WORDS_STORE);
        for (const key of keys) words.delete(key);
        return () => undefined;
      });
    },
    async loadRemovals() {
      const values = await transact(await db(), [REMOVALS_STORE], 'readonly', (tx) =>
        readAll(tx.objectStore(REMOVALS_STORE)),
      );
      return values.filter(
        (v): v is VocabRemoval =>
          isRecordLike(v) &&
          typeof v.key === 'string' &&
          typeof v.targetLang === 'string' &&
          typeof v.lemmaKey === 'string' &&
          typeof v.removedAt === 'number',
      );
    },
    async clearRemovals(keys) {
      if (keys.length === 0) return;
      await transact(await db(), [REMOVALS_STORE], 'readwrite', (tx) => {
        const removals = tx.objectStore(REMOVALS_STORE);
        for (const key of keys) removals.delete(key);
        return () => undefined;
      });
    },
    close() {
      connection?.close();
    },
  };
}
