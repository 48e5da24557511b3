import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { SETTINGS_BASE, type DeviceKind, type SystemSettings } from '../../../core/settings';
import { KV_STORE, SETTINGS_DB_NAME, SETTINGS_DB_VERSION } from './settingsDatabase';
import { createSystemSettingsStore } from './systemSettingsStore';

function openStore(factory: IDBFactory, device: DeviceKind = 'desktop') {
  let counter = 0;
  return createSystemSettingsStore({
    indexedDB: factory,
    device: () => ({ device }),
    now: () => 1_700_000_000_000,
    randomUUID: () => `uuid-${++counter}`,
  });
}

/** Two windows of the app sharing one database. */
function twoWindows() {
  const factory = new IDBFactory();
  return { factory, first: openStore(factory), second: openStore(factory) };
}

function openRaw(factory: IDBFactory, version = SETTINGS_DB_VERSION): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = factory.open(SETTINGS_DB_NAME, version);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(KV_STORE)) request.result.createObjectStore(KV_STORE);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function rawEntries(factory: IDBFactory, entries: Record<string, unknown>): Promise<void> {
  const db = await openRaw(factory);
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction(KV_STORE, 'readwrite');
    for (const [key, value] of Object.entries(entries)) tx.objectStore(KV_STORE).put(value, key);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}

async function rawValue(factory: IDBFactory, key: string): Promise<unknown> {
  const db = await openRaw(factory);
  const value = await new Promise<unknown>((resolve, reject) => {
    const request = db.transaction(KV_STORE).objectStore(KV_STORE).get(key);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  db.close();
  return value;
}

describe('loading', () => {
  it.each([
    ['mobile', { autoCheckUpdates: false, openBookInNewWindow: false }],
    ['desktop', { autoCheckUpdates: true, openBookInNewWindow: false }],
  ] as const)('with nothing stored gives the %s defaults', async (device, expected) => {
    const store = openStore(new IDBFactory(), device);
    expect(await store.load()).toMatchObject(expected);
  });

  it('takes the stored record and completes it from the base, not from the device defaults', async () => {
    const factory = new IDBFactory();
    await rawEntries(factory, { system: { annotationQuickAction: 'wikipedia', keepLogin: false, stray: 1 } });
    const loaded = await openStore(factory, 'mobile').load();
    expect(loaded).toEqual({ ...SETTINGS_BASE, annotationQuickAction: 'dictionary', keepLogin: false });
  });

  it.each([
    ['a corrupt record falls back to the backup', { system: 'garbage', 'system.bak': { locale: 'de' } }, 'de'],
    ['a missing record falls back to the backup', { 'system.bak': { locale: 'fr' } }, 'fr'],
    ['a corrupt record and backup fall back to the defaults', { system: [1], 'system.bak': null }, ''],
  ])('%s', async (_name, entries, locale) => {
    const factory = new IDBFactory();
    await rawEntries(factory, entries);
    expect((await openStore(factory).load()).locale).toBe(locale);
    // Nothing is deleted on the way.
    for (const [key, value] of Object.entries(entries)) expect(await rawValue(factory, key)).toEqual(value);
  });
});

describe('writing', () => {
  it('keeps the record current before each save as the backup', async () => {
    const factory = new IDBFactory();
    const store = openStore(factory);
    const first: SystemSettings = { ...(await store.load()), locale: 'ja' };
    await store.save(first);
    expect(await rawValue(factory, 'system.bak')).toBeUndefined();
    await store.save({ ...first, locale: 'ko' });
    expect(await rawValue(factory, 'system.bak')).toEqual(first);
    expect((await store.load()).locale).toBe('ko');
  });

  it('never lets a corrupt record overwrite a good backup', async () => {
    const factory = new IDBFactory();
    await rawEntries(factory, { system: 'garbage', 'system.bak': { locale: 'de' } });
    const store = openStore(factory);
    await store.update({ keepLogin: false });
    expect(await rawValue(factory, 'system.bak')).toEqual({ locale: 'de' });
    expect(await store.load()).toMatchObject({ locale: 'de', keepLogin: false });
  });

  it('keeps writing when a stored language tag names an Object member', async () => {
    const factory = new IDBFactory();
    await rawEntries(factory, {
      system: { learningLanguages: [{ targetLang: 'constructor', nativeLanguage: 'toString' }] },
    });
    const store = openStore(factory);
    const updated = await store.update({ keepLogin: false });
    expect(updated.learningLanguages).toEqual([
      { targetLang: 'constructor', nativeLanguage: 'tostring', startedAt: 1_700_000_000_000 },
    ]);
    expect(await rawValue(factory, 'system')).toMatchObject({ keepLogin: false });
  });

  it('merges translation settings one level deep and replaces other fields whole', async () => {
    const factory = new IDBFactory();
    const store = openStore(factory);
    await store.update({ translationHub: { provider: 'deepl', targetLang: 'de' } });
    const merged = await store.update({ translationHub: { enabled: false } });
    expect(merged.translationHub).toEqual({
      ...SETTINGS_BASE.translationHub,
      enabled: false,
      provider: 'deepl',
      targetLang: 'de',
    });

    // A caller that hands over part of a nested record gets exactly that stored…
    const partialTts = { rate: 2 } as unknown as SystemSettings['tts'];
    await store.update({ tts: partialTts });
    expect(await rawValue(factory, 'system')).toMatchObject({ tts: { rate: 2 } });
    expect(((await rawValue(factory, 'system')) as SystemSettings).tts).toEqual({ rate: 2 });
    // …and the next load completes it from the defaults.
    expect((await store.load()).tts).toEqual({ ...SETTINGS_BASE.tts, rate: 2 });
  });

  it('keeps every field when two windows update different fields at the same time', async () => {
    const { first, second } = twoWindows();
    await Promise.all([
      first.update({ keepLogin: false }),
      second.update({ autoUpload: false }),
      first.update({ locale: 'fr' }),
      second.update({ examplesEnabled: false }),
    ]);
    expect(await first.load()).toMatchObject({
      keepLogin: false,
      autoUpload: false,
      locale: 'fr',
      examplesEnabled: false,
    });
  });

  it('computes a dependent change from the record current inside the write', async () => {
    const { first, second } = twoWindows();
    const addShortcut = (id: string) => (current: SystemSettings) => ({
      customShortcuts: { ...current.customShortcuts, [id]: `mod+${id}` },
    });
    await Promise.all([first.update(addShortcut('a')), second.update(addShortcut('b'))]);
    expect((await first.load()).customShortcuts).toEqual({ a: 'mod+a', b: 'mod+b' });
  });

  it('runs the writes of one window in order and goes on after a failed one', async () => {
    const factory = new IDBFactory();
    const store = openStore(factory);
    const record = await store.load();
    // A function cannot be stored, so this save's transaction fails.
    const unstorable = { ...record, locale: (() => 'x') as unknown as string };
    const results = await Promise.allSettled([
      store.update({ locale: 'de' }),
      store.save(unstorable),
      store.update({ keepLogin: false }),
    ]);
    expect(results.map((result) => result.status)).toEqual(['fulfilled', 'rejected', 'fulfilled']);
    expect(await store.load()).toMatchObject({ locale: 'de', keepLogin: false });
  });

  it('tells subscribers about each write of the page', async () => {
    const store = openStore(new IDBFactory());
    const seen: string[] = [];
    const unsubscribe = store.subscribe((record) => seen.push(record.locale));
    await store.update({ locale: 'it' });
    unsubscribe();
    await store.update({ locale: 'es' });
    expect(seen).toEqual(['it']);
  });
});

describe('device identity and flags', () => {
  it('creates the device ids once, even when two windows ask at the same time', async () => {
    const { first, second } = twoWindows();
    const [a, b] = await Promise.all([first.deviceIdentity(), second.deviceIdentity()]);
    expect(a).toEqual(b);
    expect(a.replicaDeviceId).not.toBe(a.kosyncDeviceId);
    expect(await first.deviceIdentity()).toEqual(a);
  });

  it('replaces an incomplete identity record', async () => {
    const factory = new IDBFactory();
    await rawEntries(factory, { device: { replicaDeviceId: 'kept?' } });
    const identity = await openStore(factory).deviceIdentity();
    expect(identity).toEqual({ replicaDeviceId: 'uuid-1', kosyncDeviceId: 'uuid-2' });
    expect(await rawValue(factory, 'device')).toEqual(identity);
  });

  it('remembers a flag for every window', async () => {
    const { factory, first, second } = twoWindows();
    expect(await second.getFlag('legacyModules')).toBe(false);
    await first.setFlag('legacyModules');
    expect(await second.getFlag('legacyModules')).toBe(true);
    expect(await second.getFlag('legacyScattered')).toBe(false);
    expect(await rawValue(factory, 'flag:legacyModules')).toBe(true);
  });
});

describe('database versions', () => {
  it('keeps what an older version of the database stored', async () => {
    const factory = new IDBFactory();
    const old = await openRaw(factory, 1);
    await new Promise<void>((resolve) => {
      const tx = old.transaction(KV_STORE, 'readwrite');
      tx.objectStore(KV_STORE).put({ locale: 'sv' }, 'system');
      tx.oncomplete = () => resolve();
    });
    old.close();
    expect((await openStore(factory).load()).locale).toBe('sv');
  });

  it('fails a blocked upgrade with a clear message and opens once the old connection is gone', async () => {
    const factory = new IDBFactory();
    const old = await openRaw(factory, 1);
    const store = openStore(factory);
    await expect(store.load()).rejects.toThrow('Ovra settings database upgrade blocked by another tab');
    old.close();
    expect((await store.load()).locale).toBe('');
  });

  it('closes its connection when another window upgrades the database', async () => {
    const factory = new IDBFactory();
    const store = openStore(factory);
    await store.update({ locale: 'nl' });
    const newer = await new Promise<IDBDatabase>((resolve, reject) => {
      const request = factory.open(SETTINGS_DB_NAME, SETTINGS_DB_VERSION + 1);
      request.onblocked = () => reject(new Error('blocked by the settings store'));
      request.onsuccess = () => resolve(request.result);
    });
    newer.close();
    // The old page can no longer open the newer database; the error is passed on as it is.
    await expect(store.load()).rejects.toMatchObject({ name: 'VersionError' });
  });
});
