// The dictionary catalogue in its own database: one record per dictionary,
// files kept inside the record as blobs. Records are resolved on every read.
import {
  DEFAULT_CATALOG,
  type DictionaryRecord,
  resolveDictionaryRecord,
  sortDictionaries,
} from '../../../core/dictionary';
import { createDatabaseConnection, type DatabaseSchema } from '../../storage';

export const DICTIONARY_DB_NAME = 'ovra-dictionaries';
export const DICTIONARY_DB_VERSION = 1;
export const DICTIONARIES_STORE = 'dictionaries';
export const DICTIONARY_UPGRADE_BLOCKED_MESSAGE = 'Ovra dictionary database upgrade blocked by another tab';

export class DictionaryDatabaseError extends Error {
  override name = 'DictionaryDatabaseError';
}

const SCHEMA: DatabaseSchema = {
  name: DICTIONARY_DB_NAME,
  version: DICTIONARY_DB_VERSION,
  upgrade(db) {
    if (!db.objectStoreNames.contains(DICTIONARIES_STORE)) db.createObjectStore(DICTIONARIES_STORE, { keyPath: 'id' });
  },
  blocked: () => new DictionaryDatabaseError(DICTIONARY_UPGRADE_BLOCKED_MESSAGE),
  failed: () => new DictionaryDatabaseError('Ovra dictionary database failed to open'),
};

export interface DictionaryStore {
  /** Every record, by position and then name. */
  list(): Promise<DictionaryRecord[]>;
  get(id: string): Promise<DictionaryRecord | undefined>;
  put(record: DictionaryRecord): Promise<void>;
  remove(id: string): Promise<void>;
  close(): void;
}

function run<T>(db: IDBDatabase, mode: IDBTransactionMode, work: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(DICTIONARIES_STORE, mode);
    const request = work(tx.objectStore(DICTIONARIES_STORE));
    tx.oncomplete = () => resolve(request.result);
    tx.onabort = () => reject(tx.error ?? new DictionaryDatabaseError('Dictionary transaction aborted'));
  });
}

export function createDictionaryStore(factory: IDBFactory = globalThis.indexedDB): DictionaryStore {
  const connection = createDatabaseConnection(factory, SCHEMA);
  return {
    async list() {
      const rows = await run(await connection.get(), 'readonly', (store) => store.getAll());
      return sortDictionaries(rows.flatMap((row) => resolveDictionaryRecord(row) ?? []));
    },
    async get(id) {
      return resolveDictionaryRecord(await run(await connection.get(), 'readonly', (store) => store.get(id)));
    },
    async put(record) {
      const resolved = resolveDictionaryRecord(record);
      if (!resolved) throw new DictionaryDatabaseError('Refusing to store a dictionary record without an id or kind');
      await run(await connection.get(), 'readwrite', (store) => store.put(resolved));
    },
    async remove(id) {
      await run(await connection.get(), 'readwrite', (store) => store.delete(id));
    },
    close: () => connection.close(),
  };
}

/** The sorted catalogue; an empty one is first seeded with the online dictionary. */
export async function loadCatalog(store: DictionaryStore): Promise<DictionaryRecord[]> {
  const records = await store.list();
  if (records.length > 0) return records;
  for (const record of DEFAULT_CATALOG) await store.put(record);
  return store.list();
}
