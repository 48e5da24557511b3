import { describe, expect, it } from 'vitest';
import { migrateSystemSettings } from './migrate';
import { mergeSettingsPatch, resolveSystemSettings } from './resolve';
import { SETTINGS_BASE } from './schema';
import { changedSyncableFields, coerceSyncableSettings, syncableSettings } from './sync';

const NOW = 1_700_000_000_000;

describe('syncableSettings', () => {
  it('leaves out the schema version and the open books', () => {
    const syncable = syncableSettings({ ...SETTINGS_BASE, lastOpenBooks: ['a'] });
    expect(syncable).not.toHaveProperty('schemaVersion');
    expect(syncable).not.toHaveProperty('lastOpenBooks');
    expect(Object.keys(syncable)).toHaveLength(Object.keys(SETTINGS_BASE).length - 2);
  });
});

describe('coerceSyncableSettings', () => {
  const transform = { quotes: true, whitespace: false, proofread: [{ pattern: 'a' }], chineseConvert: 't2s' };

  it.each([
    // [received field, received value, accepted value or undefined when ignored]
    ['contentTransform', { quotes: true, proofread: [] }, undefined],
    ['contentTransform', { ...transform, proofread: 'none' }, undefined],
    [
      'contentTransform',
      { ...transform, chineseConvert: 'bogus' },
      {
        quotes: true,
        whitespace: false,
        chineseConvert: 'off',
        proofread: [
          { id: 'rule-0', pattern: 'a', replacement: '', isRegex: false, scope: 'library', enabled: true, order: 0 },
        ],
      },
    ],
    ['modules', { workspaceProfile: 'reader' }, undefined],
    ['modules', { workspaceProfile: 1, enabledModules: [] }, undefined],
    [
      'modules',
      { workspaceProfile: 'reader', enabledModules: ['reading', 9] },
      { workspaceProfile: 'reader', enabledModules: ['reading'] },
    ],
    // A malformed map is ignored: coercing it to {} would wipe every binding.
    ['customShortcuts', 'mod+k', undefined],
    ['customShortcuts', null, undefined],
    ['customShortcuts', [['nav.home', 'mod+h']], undefined],
    ['customShortcuts', {}, {}],
    ['customShortcuts', { 'nav.home': 'mod+h', x: 1 }, { 'nav.home': 'mod+h' }],
    ['srsCardTypes', 'cloze', undefined],
    ['srsCardTypes', ['cloze', 'x'], ['cloze']],
    ['learningLanguages', { targetLang: 'de' }, undefined],
    ['srsScheduling', [20], undefined],
    ['srsScheduling', { newPerDay: 25 }, { ...SETTINGS_BASE.srsScheduling }],
    ['syncCategories', ['books'], undefined],
    ['tts', null, undefined],
    ['librarySearchSort', 'newest', undefined],
    ['librarySearchSort', 'reading', 'reading'],
    ['ratingShareConsent', 'denied', 'denied'],
    ['annotationQuickAction', 'wikipedia', 'dictionary'],
    ['annotationQuickAction', 'summon', undefined],
    ['keepLogin', 'false', undefined],
    ['keepLogin', false, false],
    ['locale', 3, undefined],
    ['locale', 'de', 'de'],
    ['lastOpenBooks', ['a'], undefined],
    ['schemaVersion', 2, undefined],
    ['unknownField', true, undefined],
  ])('%s %j is taken as %j', (field, value, expected) => {
    const result = coerceSyncableSettings({ [field]: value }, NOW);
    if (expected === undefined) expect(result).toEqual({});
    else expect(result).toEqual({ [field]: expected });
  });

  it('ignores what is not an object', () => {
    expect(coerceSyncableSettings(null)).toEqual({});
    expect(coerceSyncableSettings([{ locale: 'de' }])).toEqual({});
  });

  it('never copies prototype keys from received maps', () => {
    const received: unknown = JSON.parse(`{
      "syncCategories": { "__proto__": { "polluted": true }, "constructor": true, "prototype": true, "books": true },
      "customShortcuts": { "__proto__": "mod+p", "constructor": "mod+c", "prototype": "mod+t", "nav.home": "mod+h" },
      "tts": { "voiceByLang": { "__proto__": { "polluted": true }, "constructor": "x", "en": "Alex" } },
      "__proto__": { "locale": "xx" }
    }`);
    const result = coerceSyncableSettings(received);
    expect(result.syncCategories).toEqual({ books: true });
    expect(Object.keys(result.syncCategories ?? {})).toEqual(['books']);
    expect(Object.getPrototypeOf(result.syncCategories)).toBe(Object.prototype);
    expect(Object.keys(result.customShortcuts ?? {})).toEqual(['nav.home']);
    expect(Object.keys(result.tts?.voiceByLang ?? {})).toEqual(['en']);
    expect(result).not.toHaveProperty('locale');
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });

  it('leaves the local content transform unchanged when the received one lacks a switch', () => {
    const local = { ...SETTINGS_BASE, contentTransform: { ...SETTINGS_BASE.contentTransform, quotes: true } };
    const received = coerceSyncableSettings({ contentTransform: { quotes: false, proofread: [] }, keepLogin: false });
    expect(mergeSettingsPatch(local, received)).toEqual({ ...local, keepLogin: false });
  });
});

describe('changedSyncableFields', () => {
  const defaults = resolveSystemSettings();

  it.each([
    ['nothing when the record equals its defaults', {}, {}, {}],
    ['a field that differs from its default', { locale: 'de' }, {}, { locale: 'de' }],
    ['a field back at its default while the row holds another value', {}, { locale: 'fr' }, { locale: '' }],
    ['nothing for a field the row already holds', { locale: 'fr' }, { locale: 'fr' }, {}],
    ['never a device-only field', { lastOpenBooks: ['h'] }, {}, {}],
  ])('writes %s', (_name, changes, row, expected) => {
    expect(changedSyncableFields({ ...defaults, ...changes }, defaults, row)).toEqual(expected);
  });
});

describe('resolveSystemSettings', () => {
  it.each([
    [{ device: 'mobile' }, { autoCheckUpdates: false, openBookInNewWindow: false }],
    [{ device: 'eink', deviceValues: { screenWakeLock: true } }, { screenWakeLock: true }],
    [{ device: 'desktop', cjk: true }, {}],
    [{ fileValues: { locale: 'ja' }, deviceValues: { locale: 'ko' } }, { locale: 'ja' }],
  ] as const)('%j gives the base with %j', (options, changes) => {
    expect(resolveSystemSettings(options)).toEqual({ ...SETTINGS_BASE, ...changes });
  });

  it('merges module settings one level deep and copies nested records', () => {
    const resolved = resolveSystemSettings({ deviceValues: { modules: { workspaceProfile: 'reader' } as never } });
    expect(resolved.modules).toEqual({ ...SETTINGS_BASE.modules, workspaceProfile: 'reader' });
    resolved.home.hiddenBlocks.push('x');
    expect(SETTINGS_BASE.home.hiddenBlocks).toEqual([]);
  });
});

describe('mergeSettingsPatch', () => {
  const record = migrateSystemSettings({ modules: { workspaceProfile: 'reader', enabledModules: ['reading'] } });

  it('merges modules and translation settings one level deep and replaces other fields', () => {
    const merged = mergeSettingsPatch(record, {
      modules: { enabledModules: ['reading', 'news'] },
      translationHub: { enabled: false },
      rsvp: { ...SETTINGS_BASE.rsvp, defaultWpm: 500 },
    });
    expect(merged.modules).toEqual({ workspaceProfile: 'reader', enabledModules: ['reading', 'news'] });
    expect(merged.translationHub).toEqual({ ...SETTINGS_BASE.translationHub, enabled: false });
    expect(merged.rsvp.defaultWpm).toBe(500);
    expect(record.translationHub.enabled).toBe(true);
  });
});
