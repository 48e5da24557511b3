import { describe, expect, it } from 'vitest';
import { DEFAULT_MODULE_SETTINGS, type ModuleSettings } from '../../../core/modules/modules';
import {
  LEGACY_MODULES_STORAGE_KEY,
  loadInitialModuleSettings,
  type ModuleSettingsPersistence,
} from './moduleSettingsLoad';

function fakeSettings(stored: ModuleSettings, imported = false) {
  const state = { stored, imported, updates: 0 };
  const persistence: ModuleSettingsPersistence = {
    load: async () => state.stored,
    update: async (patch) => {
      state.updates++;
      state.stored = { ...state.stored, ...patch };
      return state.stored;
    },
    legacyImported: async () => state.imported,
    markLegacyImported: async () => {
      state.imported = true;
    },
  };
  return { state, persistence };
}

function storageWith(value: string | null) {
  const map = new Map<string, string>(value === null ? [] : [[LEGACY_MODULES_STORAGE_KEY, value]]);
  return {
    map,
    storage: {
      getItem: (k: string) => map.get(k) ?? null,
      removeItem: (k: string) => void map.delete(k),
    } as unknown as Storage,
  };
}

describe('loadInitialModuleSettings', () => {
  it('moves a valid legacy entry into the record once and removes it', async () => {
    const { state, persistence } = fakeSettings(DEFAULT_MODULE_SETTINGS);
    const { map, storage } = storageWith('{"enabledModules":["news",4]}');
    const loaded = await loadInitialModuleSettings(persistence, storage);
    expect(loaded).toEqual({ workspaceProfile: 'custom', enabledModules: ['news'] });
    expect(state.imported).toBe(true);
    expect(map.size).toBe(0);
  });

  it('ignores the legacy entry once the flag is set', async () => {
    const stored = { workspaceProfile: 'reader', enabledModules: ['reading'] };
    const { state, persistence } = fakeSettings(stored, true);
    const { storage } = storageWith('{"enabledModules":["news"]}');
    expect(await loadInitialModuleSettings(persistence, storage)).toEqual(stored);
    expect(state.updates).toBe(0);
  });

  it.each([null, 'not json', '{"workspaceProfile":"reader"}'])('loads the record when the entry is %j', async (raw) => {
    const stored = { workspaceProfile: 'student', enabledModules: ['reading', 'study'] };
    const { state, persistence } = fakeSettings(stored);
    expect(await loadInitialModuleSettings(persistence, storageWith(raw).storage)).toEqual(stored);
    expect(state).toMatchObject({ updates: 0, imported: false });
  });
});
