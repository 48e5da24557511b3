// The interface language, the module switches and the shortcuts live in the
// settings record; these adapters give the providers that use them just the
// part each one reads and writes.
import { coerceCustomShortcuts } from '../../core/keyboard/chords';
import { coerceModuleSettings } from '../../core/modules/modules';
import {
  ensureScatteredMigrated,
  getSettingsFlag,
  loadSystemSettings,
  setSettingsFlag,
  settingsLocalePreference,
  updateSystemSettings,
} from '../../features/settings';
import type { ShortcutPersistence } from '../../features/keyboard';
import type { ModuleSettingsPersistence } from '../../features/modules';
import type { LocalePreference } from '../../i18n';

export const LOCALE_PREFERENCE: LocalePreference = settingsLocalePreference;

export const MODULE_SETTINGS_PERSISTENCE: ModuleSettingsPersistence = {
  load: async () => coerceModuleSettings((await loadSystemSettings()).modules),
  async update(change) {
    const merged = await updateSystemSettings((current) => {
      const stored = coerceModuleSettings(current.modules);
      return { modules: typeof change === 'function' ? change(stored) : { ...stored, ...change } };
    });
    return coerceModuleSettings(merged.modules);
  },
  legacyImported: () => getSettingsFlag('legacyModules'),
  markLegacyImported: () => setSettingsFlag('legacyModules'),
};

export const SHORTCUT_PERSISTENCE: ShortcutPersistence = {
  load: async () => coerceCustomShortcuts((await loadSystemSettings()).customShortcuts),
  // The change is applied to the stored shortcuts inside the write, so two
  // changes close together both survive.
  async update(change) {
    await ensureScatteredMigrated();
    const merged = await updateSystemSettings((current) => ({
      customShortcuts: change(coerceCustomShortcuts(current.customShortcuts)),
    }));
    return coerceCustomShortcuts(merged.customShortcuts);
  },
};
