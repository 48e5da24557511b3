import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import { SETTINGS_BASE } from '../../../core/settings';
import { createSystemSettingsStore, type SystemSettingsStore } from '../stores/systemSettingsStore';
import { createScatteredMigration, type LegacyStorage } from './ensureScatteredMigrated';

const NOW = 1_700_000_000_000;

function memoryStorage(entries: Record<string, string>): LegacyStorage & { entries: Map<string, string> } {
  const map = new Map(Object.entries(entries));
  return {
    entries: map,
    getItem: (key) => map.get(key) ?? null,
    removeItem: (key) => {
      map.delete(key);
    },
  };
}

function freshStore(): SystemSettingsStore {
  return createSystemSettingsStore({ indexedDB: new IDBFactory(), now: () => NOW });
}

const ALL_KEYS = {
  'ovra:examples': '0',
  'ovra:passive-capture': '1',
  'ovra.srs.v1': JSON.stringify({ cardTypes: ['listening', 'cloze', 'odd'] }),
  'ovra.srs.sched.v1': JSON.stringify({ engine: 'sm2', newPerDay: 40 }),
  'ovra.learning-languages.v1': JSON.stringify([{ targetLang: 'de-AT' }]),
  'ovra:locale': 'zh-TW',
  'ovra:tts': JSON.stringify({ backend: 'edge', rate: 3 }),
  'ovra:translation': JSON.stringify({ provider: 'deepl', source: 'EN' }),
};

describe('legacy settings import', () => {
  it('converts every legacy key, sets the flag and removes the keys', async () => {
    const store = freshStore();
    const storage = memoryStorage({ ...ALL_KEYS, 'ovra:unrelated': 'stay' });
    await createScatteredMigration(store, storage, () => NOW)();
    expect(await store.load()).toEqual({
      ...SETTINGS_BASE,
      examplesEnabled: false,
      passiveCapture: true,
      srsCardTypes: ['cloze', 'listening'],
      srsScheduling: { ...SETTINGS_BASE.srsScheduling, engine: 'sm2', newPerDay: 30 },
      learningLanguages: [{ targetLang: 'de', startedAt: NOW }],
      locale: 'zh-TW',
      tts: { ...SETTINGS_BASE.tts, backend: 'edge', rate: 2 },
      translationHub: { ...SETTINGS_BASE.translationHub, provider: 'deepl', source: 'en' },
    });
    expect(await store.getFlag('legacyScattered')).toBe(true);
    expect([...storage.entries.keys()]).toEqual(['ovra:unrelated']);
  });

  it.each([
    ['imports the locale while the stored one is empty', '', 'fr'],
    ['keeps a locale chosen since', 'de', 'de'],
  ])('%s', async (_name, stored, expected) => {
    const store = freshStore();
    await store.update({ locale: stored });
    await createScatteredMigration(store, memoryStorage({ 'ovra:locale': 'fr' }))();
    expect((await store.load()).locale).toBe(expected);
  });

  it('treats unparsable JSON as absent and writes nothing when nothing was taken', async () => {
    const store = freshStore();
    const update = vi.spyOn(store, 'update');
    const storage = memoryStorage({ 'ovra:tts': '{broken', 'ovra.srs.sched.v1': 'nope' });
    await createScatteredMigration(store, storage)();
    expect(update).not.toHaveBeenCalled();
    expect(await store.getFlag('legacyScattered')).toBe(true);
    expect(storage.entries.size).toBe(0);
  });

  it('runs once per page and never again once the flag is set', async () => {
    const store = freshStore();
    const update = vi.spyOn(store, 'update');
    const run = createScatteredMigration(store, memoryStorage({ 'ovra:locale': 'ja' }));
    await Promise.all([run(), run()]);
    expect(update).toHaveBeenCalledTimes(1);
    // A later page finds the flag and ignores keys that reappeared.
    await createScatteredMigration(store, memoryStorage({ 'ovra:examples': '0' }))();
    expect(await store.load()).toMatchObject({ locale: 'ja', examplesEnabled: true });
  });

  it('leaves the flag unset after a failure and tries again on the next call', async () => {
    const store = freshStore();
    const update = vi.spyOn(store, 'update').mockRejectedValueOnce(new Error('disk full'));
    const storage = memoryStorage({ 'ovra:locale': 'ko' });
    const run = createScatteredMigration(store, storage);
    await expect(run()).rejects.toThrow('disk full');
    expect(await store.getFlag('legacyScattered')).toBe(false);
    expect(storage.entries.has('ovra:locale')).toBe(true);
    await run();
    expect(update).toHaveBeenCalledTimes(2);
    expect((await store.load()).locale).toBe('ko');
  });
});
