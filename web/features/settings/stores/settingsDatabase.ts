// The settings database: one key/value object store, opened lazily once per
// page and closed when another window upgrades it.
import { createDatabaseConnection, type DatabaseConnection, type DatabaseSchema } from '../../storage';

export const SETTINGS_DB_NAME = 'ovra-settings';
export const SETTINGS_DB_VERSION = 2;
export const KV_STORE = 'kv';

export const SYSTEM_KEY = 'system';
export const SYSTEM_BACKUP_KEY = 'system.bak';
export const DEVICE_KEY = 'device';
export const FLAG_KEY_PREFIX = 'flag:';

export class SettingsDatabaseError extends Error {
  override name = 'SettingsDatabaseError';
}

export const UPGRADE_BLOCKED_MESSAGE = 'Ovra settings database upgrade blocked by another tab';

export const SETTINGS_SCHEMA: DatabaseSchema = {
  name: SETTINGS_DB_NAME,
  version: SETTINGS_DB_VERSION,
  upgrade(db) {
    // Version 1 had the same single store; nothing to convert.
    if (!db.objectStoreNames.contains(KV_STORE)) db.createObjectStore(KV_STORE);
  },
  blocked: () => new SettingsDatabaseError(UPGRADE_BLOCKED_MESSAGE),
  failed: () => new SettingsDatabaseError('Ovra settings database failed to open'),
};

export function createSettingsConnection(factory: IDBFactory): DatabaseConnection {
  return createDatabaseConnection(factory, SETTINGS_SCHEMA);
}

/**
 * Runs `work` inside one transaction on the key/value store. `work` issues its
 * requests synchronously from request callbacks and reports its result with
 * `finish`; the promise settles when the transaction completes or fails.
 */
export function runTransaction<T>(
  db: IDBDatabase,
  mode: IDBTransactionMode,
  work: (kv: IDBObjectStore, finish: (value: T) => void) => void,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const tx = db.transaction(KV_STORE, mode);
    let result: { value: T } | undefined;
    tx.oncomplete = () => {
      if (result) resolve(result.value);
      else reject(new SettingsDatabaseError('Settings transaction finished without a result'));
    };
    tx.onabort = () => reject(tx.error ?? new SettingsDatabaseError('Settings transaction aborted'));
    try {
      work(tx.objectStore(KV_STORE), (value) => {
        result = { value };
      });
    } catch (error) {
      tx.abort();
      reject(error);
    }
  });
}

/** Reads one key inside a transaction and hands its value on. */
export function readKey(kv: IDBObjectStore, key: string, then: (value: unknown) => void): void {
  const request = kv.get(key);
  request.onsuccess = () => then(request.result);
}
