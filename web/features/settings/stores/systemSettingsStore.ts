// The store of the system settings record, its backup, the device identity
// and the one-time flags. Writes of one page run one after another; each save
// is a single read-write transaction, so two windows writing different fields
// never lose either.
import {
  isPlainObject,
  mergeSettingsPatch,
  migrateSystemSettings,
  resolveSystemSettings,
  type DeviceDefaultsOptions,
  type SettingsPatch,
  type SystemSettings,
} from '../../../core/settings';
import {
  createSettingsConnection,
  DEVICE_KEY,
  FLAG_KEY_PREFIX,
  readKey,
  runTransaction,
  SYSTEM_BACKUP_KEY,
  SYSTEM_KEY,
} from './settingsDatabase';

/** Per-device ids, never synced. */
export interface DeviceIdentity {
  /** Written into reading-statistics sessions. */
  replicaDeviceId: string;
  /** Identifies this device to the external reading-progress service. */
  kosyncDeviceId: string;
}

/** One-time marks: legacy imports done, hints seen. */
export type SettingsFlag = 'legacyScattered' | 'legacyModules' | 'seenVocabHint';

export type SettingsListener = (record: SystemSettings) => void;

export type SettingsUpdate = SettingsPatch | ((current: SystemSettings) => SettingsPatch);

export interface SystemSettingsStore {
  load(): Promise<SystemSettings>;
  /** The defaults for this device, used only when nothing usable is stored. */
  defaults(): SystemSettings;
  save(record: SystemSettings): Promise<void>;
  /**
   * Merges a partial update into the stored record and returns the result. A
   * function is given the current record inside the write, for changes that
   * depend on it (such as editing one entry of a map).
   */
  update(patch: SettingsUpdate): Promise<SystemSettings>;
  deviceIdentity(): Promise<DeviceIdentity>;
  getFlag(name: SettingsFlag): Promise<boolean>;
  setFlag(name: SettingsFlag): Promise<void>;
  /** Called after every save or update of this page. */
  subscribe(listener: SettingsListener): () => void;
  close(): void;
}

export interface SystemSettingsStoreOptions {
  indexedDB: IDBFactory;
  /** What kind of device this is, read whenever defaults are needed. */
  device?: () => DeviceDefaultsOptions;
  now?: () => number;
  randomUUID?: () => string;
}

function resolveDeviceIdentity(value: unknown): DeviceIdentity | undefined {
  if (!isPlainObject(value)) return undefined;
  const { replicaDeviceId, kosyncDeviceId } = value;
  if (typeof replicaDeviceId !== 'string' || replicaDeviceId === '') return undefined;
  if (typeof kosyncDeviceId !== 'string' || kosyncDeviceId === '') return undefined;
  return { replicaDeviceId, kosyncDeviceId };
}

export function createSystemSettingsStore(options: SystemSettingsStoreOptions): SystemSettingsStore {
  const connection = createSettingsConnection(options.indexedDB);
  const device = options.device ?? (() => ({}));
  const now = options.now ?? Date.now;
  const randomUUID = options.randomUUID ?? (() => crypto.randomUUID());
  const listeners = new Set<SettingsListener>();

  // One queue for every write of this page; a failed write does not stop it.
  let queueTail: Promise<unknown> = Promise.resolve();
  function enqueue<T>(operation: () => Promise<T>): Promise<T> {
    const result = queueTail.then(operation);
    queueTail = result.catch(() => undefined);
    return result;
  }

  function defaults(): SystemSettings {
    return resolveSystemSettings(device());
  }

  // Reads "system", falling back to the backup and then to the defaults.
  function readCurrent(kv: IDBObjectStore, then: (record: SystemSettings, stored: unknown) => void): void {
    readKey(kv, SYSTEM_KEY, (stored) => {
      if (isPlainObject(stored)) return then(migrateSystemSettings(stored, { now: now() }), stored);
      readKey(kv, SYSTEM_BACKUP_KEY, (backup) => {
        then(isPlainObject(backup) ? migrateSystemSettings(backup, { now: now() }) : defaults(), stored);
      });
    });
  }

  // Keeps the record being replaced as the backup. A corrupt entry is not
  // backed up, so it never overwrites a good backup.
  function putRecord(kv: IDBObjectStore, previous: unknown, record: SystemSettings): void {
    if (isPlainObject(previous)) kv.put(previous, SYSTEM_BACKUP_KEY);
    kv.put(record, SYSTEM_KEY);
  }

  function notify(record: SystemSettings): void {
    for (const listener of listeners) listener(record);
  }

  return {
    async load() {
      const db = await connection.get();
      return runTransaction<SystemSettings>(db, 'readonly', (kv, finish) => readCurrent(kv, finish));
    },

    defaults,

    save(record) {
      return enqueue(async () => {
        const db = await connection.get();
        await runTransaction<void>(db, 'readwrite', (kv, finish) => {
          readKey(kv, SYSTEM_KEY, (previous) => {
            putRecord(kv, previous, record);
            finish();
          });
        });
        notify(record);
      });
    },

    update(patch) {
      return enqueue(async () => {
        const db = await connection.get();
        const merged = await runTransaction<SystemSettings>(db, 'readwrite', (kv, finish) => {
          readCurrent(kv, (current, stored) => {
            const next = mergeSettingsPatch(current, typeof patch === 'function' ? patch(current) : patch);
            putRecord(kv, stored, next);
            finish(next);
          });
        });
        notify(merged);
        return merged;
      });
    },

    deviceIdentity() {
      return enqueue(async () => {
        const db = await connection.get();
        return runTransaction<DeviceIdentity>(db, 'readwrite', (kv, finish) => {
          readKey(kv, DEVICE_KEY, (stored) => {
            const existing = resolveDeviceIdentity(stored);
            if (existing) return finish(existing);
            const created = { replicaDeviceId: randomUUID(), kosyncDeviceId: randomUUID() };
            kv.put(created, DEVICE_KEY);
            finish(created);
          });
        });
      });
    },

    async getFlag(name) {
      const db = await connection.get();
      return runTransaction<boolean>(db, 'readonly', (kv, finish) => {
        readKey(kv, FLAG_KEY_PREFIX + name, (value) => finish(value === true));
      });
    },

    setFlag(name) {
      return enqueue(async () => {
        const db = await connection.get();
        await runTransaction<void>(db, 'readwrite', (kv, finish) => {
          kv.put(true, FLAG_KEY_PREFIX + name);
          finish();
        });
      });
    },

    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },

    close() {
      connection.close();
    },
  };
}
