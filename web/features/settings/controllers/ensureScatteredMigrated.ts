// The one-time import of the settings older versions kept in Web Storage.
import { collectLegacySettings, LEGACY_SETTINGS_KEYS } from '../../../core/settings';
import type { SystemSettingsStore } from '../stores/systemSettingsStore';

export type LegacyStorage = Pick<Storage, 'getItem' | 'removeItem'>;

async function importScatteredSettings(
  store: SystemSettingsStore,
  storage: LegacyStorage | undefined,
  now: () => number,
) {
  if (await store.getFlag('legacyScattered')) return;
  if (storage) {
    const record = await store.load();
    const patch = collectLegacySettings((key) => storage.getItem(key), record, now());
    if (Object.keys(patch).length > 0) await store.update(patch);
  }
  await store.setFlag('legacyScattered');
  for (const { key } of LEGACY_SETTINGS_KEYS) {
    try {
      storage?.removeItem(key);
    } catch {
      // The values are already in the record; a key that cannot be removed is harmless.
    }
  }
}

/**
 * Returns the import step for a store: runs at most once at a time, shares the
 * running promise, and after a failure tries again on the next call.
 */
export function createScatteredMigration(
  store: SystemSettingsStore,
  storage: LegacyStorage | undefined,
  now: () => number = Date.now,
): () => Promise<void> {
  let running: Promise<void> | null = null;
  return () => {
    running ??= importScatteredSettings(store, storage, now).catch((error: unknown) => {
      running = null;
      throw error;
    });
    return running;
  };
}
