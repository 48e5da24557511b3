// The settings database: one key/value object store, opened lazily once per
// page and closed when another window upgrades it.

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

export interface SettingsConnection {
  /** The open database, opening it on first use. */
  get(): Promise<IDBDatabase>;
  close(): void;
}

function openDatabase(factory: IDBFactory, onClosedByUpgrade: () => void): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let settled = false;
    const request = factory.open(SETTINGS_DB_NAME, SETTINGS_DB_VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      // Version 1 had the same single store; nothing to convert.
      if (!db.objectStoreNames.contains(KV_STORE)) db.createObjectStore(KV_STORE);
    };
    request.onblocked = () => {
      settled = true;
      reject(new SettingsDatabaseError(UPGRADE_BLOCKED_MESSAGE));
    };
    request.onerror = () => {
      if (settled) return;
      settled = true;
      reject(request.error ?? new SettingsDatabaseError('Ovra settings database failed to open'));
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

export function createSettingsConnection(factory: IDBFactory): SettingsConnection {
  let pending: Promise<IDBDatabase> | null = null;
  const forget = () => {
    pending = null;
  };
  return {
    get() {
      if (!pending) {
        const opening = openDatabase(factory, forget);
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
