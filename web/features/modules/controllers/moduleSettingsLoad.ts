import { parseLegacyModuleEntry, type ModuleSettings } from '../../../core/modules/modules';

export const LEGACY_MODULES_STORAGE_KEY = 'ovra.modules.v1';

// Where the module switches live: the `modules` field of the settings record.
// A partial value, or a change applied to the stored switches inside the
// write, so that changes made close together in two windows both survive.
export type ModuleSettingsChange = Partial<ModuleSettings> | ((stored: ModuleSettings) => ModuleSettings);

export interface ModuleSettingsPersistence {
  load(): Promise<ModuleSettings>;
  // Resolves to the merged, stored value.
  update(change: ModuleSettingsChange): Promise<ModuleSettings>;
  // The one-time move of the old Web Storage entry has happened.
  legacyImported(): Promise<boolean>;
  markLegacyImported(): Promise<void>;
}

function readLegacy(storage: Storage | undefined): string | null {
  try {
    return storage?.getItem(LEGACY_MODULES_STORAGE_KEY) ?? null;
  } catch {
    return null;
  }
}

// The switches at start-up. An entry left by older versions in Web Storage is
// moved into the settings record once; afterwards the record is the source.
export async function loadInitialModuleSettings(
  persistence: ModuleSettingsPersistence,
  storage: Storage | undefined,
): Promise<ModuleSettings> {
  const legacy = parseLegacyModuleEntry(readLegacy(storage));
  if (legacy && !(await persistence.legacyImported())) {
    const merged = await persistence.update(legacy);
    await persistence.markLegacyImported();
    try {
      storage?.removeItem(LEGACY_MODULES_STORAGE_KEY);
    } catch {
      // The flag keeps it from being imported twice.
    }
    return merged;
  }
  return persistence.load();
}
