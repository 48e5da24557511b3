// Named JSON store files kept by the host, such as the sign-in session file.
// Values come back as the host stored them; callers resolve them.
import { HostCommand, type StoreLoadOptions } from '../../core/hostCommands';
import type { HostClient } from './client';

type Invoke = HostClient['invoke'];

export interface HostStore {
  readonly path: string;
  get(key: string): Promise<unknown>;
  set(key: string, value: unknown): Promise<void>;
  has(key: string): Promise<boolean>;
  delete(key: string): Promise<boolean>;
  clear(): Promise<void>;
  reset(): Promise<void>;
  keys(): Promise<string[]>;
  values(): Promise<unknown[]>;
  entries(): Promise<Array<[string, unknown]>>;
  length(): Promise<number>;
  reload(): Promise<void>;
  save(): Promise<void>;
}

function normalizeStorePath(path: string): string {
  // The host resolves the name inside the app's data directory; anything
  // that could walk out of it is refused here already.
  if (!/^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$/.test(path) || path.includes('..')) {
    throw new TypeError(`Invalid store file name: ${path}`);
  }
  return path;
}

function bindStore(invoke: Invoke, path: string, rid: number): HostStore {
  return {
    path,
    get: async (key) => {
      const [value, exists] = await invoke(HostCommand.StoreGet, { rid, key });
      return exists ? value : undefined;
    },
    set: (key, value) => invoke(HostCommand.StoreSet, { rid, key, value }),
    has: (key) => invoke(HostCommand.StoreHas, { rid, key }),
    delete: (key) => invoke(HostCommand.StoreDelete, { rid, key }),
    clear: () => invoke(HostCommand.StoreClear, { rid }),
    reset: () => invoke(HostCommand.StoreReset, { rid }),
    keys: () => invoke(HostCommand.StoreKeys, { rid }),
    values: () => invoke(HostCommand.StoreValues, { rid }),
    entries: () => invoke(HostCommand.StoreEntries, { rid }),
    length: () => invoke(HostCommand.StoreLength, { rid }),
    reload: () => invoke(HostCommand.StoreReload, { rid }),
    save: () => invoke(HostCommand.StoreSave, { rid }),
  };
}

// Opens (or creates) a store file.
export async function loadHostStore(
  client: Pick<HostClient, 'invoke'>,
  path: string,
  options?: StoreLoadOptions,
): Promise<HostStore> {
  const name = normalizeStorePath(path);
  const args = options ? { path: name, options } : { path: name };
  return bindStore(client.invoke, name, await client.invoke(HostCommand.StoreLoad, args));
}

// The store file if this window already loaded it, else null.
export async function getHostStore(client: Pick<HostClient, 'invoke'>, path: string): Promise<HostStore | null> {
  const name = normalizeStorePath(path);
  const rid = await client.invoke(HostCommand.StoreGetStore, { path: name });
  return rid === null ? null : bindStore(client.invoke, name, rid);
}
