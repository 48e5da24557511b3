import { describe, expect, it } from 'vitest';
import { DEFAULT_MODULE_SETTINGS } from '../modules/modules';
import { MAX_PROOFREAD_FIELD, MAX_PROOFREAD_RULES } from './contentTransform';
import { MAX_LAST_OPEN_BOOKS, migrateSystemSettings } from './migrate';
import { SETTINGS_BASE, type SystemSettings } from './schema';

const NOW = 1_700_000_000_000;
const migrate = (stored: unknown) => migrateSystemSettings(stored, { now: NOW });

describe('migrateSystemSettings', () => {
  it.each([null, undefined, 'text', 3, [], [{ locale: 'de' }], new Date(0)])('gives the defaults for %j', (stored) => {
    expect(migrate(stored)).toEqual(SETTINGS_BASE);
  });

  it('returns a record whose nested values are not shared with the defaults', () => {
    const record = migrate(undefined);
    record.srsCardTypes.pop();
    record.modules.enabledModules.push('x');
    record.tts.highlight.color = '#000';
    expect(SETTINGS_BASE.srsCardTypes).toHaveLength(4);
    expect(DEFAULT_MODULE_SETTINGS.enabledModules).not.toContain('x');
    expect(migrate({}).tts.highlight.color).toBe('#ffd54a');
  });

  it('keeps valid fields, drops unknown ones and sets the schema version', () => {
    const stored = { schemaVersion: 9, keepLogin: false, locale: 'de', future: { a: 1 } };
    expect(migrate(stored)).toEqual({ ...SETTINGS_BASE, keepLogin: false, locale: 'de' });
  });

  // [field, stored value, loaded value]
  const cases: [keyof SystemSettings, unknown, unknown][] = [
    ['annotationQuickAction', 'wikipedia', 'dictionary'],
    ['annotationQuickAction', 'note', 'note'],
    ['annotationQuickAction', 'open', 'dictionary'],
    ['ratingShareConsent', 'granted', 'granted'],
    ['ratingShareConsent', 'yes', 'unset'],
    ['librarySearchSort', 'reading', 'reading'],
    ['keepLogin', 'false', true],
    ['telemetryEnabled', 1, false],
    ['locale', 5, ''],
    ['locale', 'zh-TW', 'zh-TW'],
    ['modules', 'news', DEFAULT_MODULE_SETTINGS],
    [
      'modules',
      { workspaceProfile: 3, enabledModules: ['news', 4] },
      { workspaceProfile: 'custom', enabledModules: ['news'] },
    ],
    ['modules', { workspaceProfile: 'listener' }, { ...DEFAULT_MODULE_SETTINGS, workspaceProfile: 'listener' }],
    ['syncCategories', { books: true, notes: 'yes' }, { books: true }],
    ['syncCategories', [true], {}],
    ['customShortcuts', { '': 'mod+a', 'nav.library': 'mod+l', 'nav.x': 3 }, { 'nav.library': 'mod+l' }],
    ['customShortcuts', new Map([['a', 'b']]), {}],
    ['srsCardTypes', ['cloze', 'bogus', 'recognition', 'cloze'], ['recognition', 'cloze']],
    ['srsCardTypes', [], []],
    ['srsCardTypes', 'cloze', ['recognition', 'production', 'cloze', 'listening']],
    ['lastOpenBooks', ['a'.repeat(64), 7, null], ['a'.repeat(64)]],
    ['lastOpenBooks', { 0: 'x' }, []],
  ];
  it.each(cases)('loads %s %j as %j', (field, stored, expected) => {
    expect(migrate({ [field]: stored })[field]).toEqual(expected);
  });

  it('keeps the first open books up to the limit of a stored list of any length', () => {
    const hashes = Array.from({ length: 100_000 }, (_, i) => `h${i}`);
    expect(migrate({ lastOpenBooks: [1, ...hashes] }).lastOpenBooks).toEqual(hashes.slice(0, MAX_LAST_OPEN_BOOKS));
  });
});

describe('scheduling choice', () => {
  // Each number snaps to its option list; ties keep the default or the earlier option.
  it.each([
    [{ newPerDay: 25 }, { newPerDay: 20 }],
    [{ newPerDay: 40 }, { newPerDay: 30 }],
    [{ newPerDay: 1000 }, { newPerDay: 100 }],
    [{ newPerDay: 7.5 }, { newPerDay: 5 }],
    [{ newPerDay: ' 50 ' }, { newPerDay: 50 }],
    [{ maxReviews: 150 }, { maxReviews: 200 }],
    [{ maxReviews: 75 }, { maxReviews: 50 }],
    [{ desiredRetention: 0.875 }, { desiredRetention: 0.9 }],
    [{ desiredRetention: 0.86 }, { desiredRetention: 0.85 }],
    [{ engine: 'sm2' }, { engine: 'sm2' }],
    [{ engine: 'SM2' }, { engine: 'fsrs' }],
    // Values that are not numbers keep the default rather than snapping from 0 or 1.
    [{ newPerDay: null }, { newPerDay: 20 }],
    [{ newPerDay: '' }, { newPerDay: 20 }],
    [{ newPerDay: [5] }, { newPerDay: 20 }],
    [{ newPerDay: true }, { newPerDay: 20 }],
    [{ maxReviews: false }, { maxReviews: 200 }],
    [{ newPerDay: 'ten' }, { newPerDay: 20 }],
    [{ newPerDay: Infinity }, { newPerDay: 20 }],
  ])('%j loads as %j', (stored, expected) => {
    expect(migrate({ srsScheduling: stored }).srsScheduling).toEqual({ ...SETTINGS_BASE.srsScheduling, ...expected });
  });
});

describe('numeric settings', () => {
  it.each([
    ['readingStats', { pageClampMinMs: 5000, pageClampMaxMs: 1000 }, { pageClampMinMs: 5000, pageClampMaxMs: 5000 }],
    ['readingStats', { pageClampMinMs: 200_000 }, { pageClampMinMs: 200_000, pageClampMaxMs: 200_000 }],
    [
      'readingStats',
      { dailyGoalMinutes: '30.9', rolloverHour: 99, weeklyGrace: -1 },
      { dailyGoalMinutes: 30, rolloverHour: 23, weeklyGrace: 0 },
    ],
    ['readingStats', { dailyGoalMinutes: null, annualBooksGoal: '', idleTimeoutMs: [] }, {}],
    ['readingStats', { sessionGapMs: true, enabled: 'no', localOnly: false }, { localOnly: false }],
    ['rsvp', { defaultWpm: 333, fontStep: 7.9 }, { defaultWpm: 350, fontStep: 7 }],
    ['rsvp', { defaultWpm: 20, fontStep: 0 }, { defaultWpm: 100, fontStep: 1 }],
    ['rsvp', { defaultWpm: 5000, fontStep: 11 }, { defaultWpm: 1000, fontStep: 10 }],
    ['rsvp', { defaultWpm: null, fontStep: false, orpColor: 'pink' }, {}],
    ['libraryView', { columns: 0.4 }, { columns: 0 }],
    ['libraryView', { columns: 1 }, { columns: 3 }],
    ['libraryView', { columns: 9.6 }, { columns: 8 }],
    ['libraryView', { columns: '5' }, { columns: 5 }],
    ['libraryView', { columns: null, sortKey: 'title', groupBy: 'mood' }, { sortKey: 'title' }],
    ['home', { columns: 20 }, { columns: 12 }],
    ['home', { columns: true }, { columns: 0 }],
    [
      'home',
      { hiddenBlocks: ['a', 'a', '', 3, 'b'], density: 'compact' },
      { hiddenBlocks: ['a', 'b'], density: 'compact' },
    ],
    ['tts', { backend: 'edge', rate: 5, pitch: -1 }, { backend: 'edge', rate: 2, pitch: 0 }],
    ['tts', { backend: 'native', rate: 0.01 }, { backend: 'native', rate: 0.1 }],
    ['tts', { backend: 'cloud', rate: 9 }, { rate: 9 }],
    ['tts', { rate: null, pitch: '' }, {}],
    [
      'tts',
      { voiceByLang: ['x'], highlight: { style: 'blink', color: 'not-a-colour' } },
      { highlight: { style: 'highlight', color: 'not-a-colour' } },
    ],
    [
      'tts',
      { voiceByLang: { en: 'Alex', de: 3 }, mediaMetadata: 'chapter', readAloudText: 'all' },
      { voiceByLang: { en: 'Alex' }, mediaMetadata: 'chapter' },
    ],
  ] as const)('%s %j loads with %j', (field, stored, changes) => {
    expect(migrate({ [field]: stored })[field]).toEqual({ ...SETTINGS_BASE[field], ...changes });
  });
});

describe('translation settings', () => {
  const hub = (stored: unknown) => migrate({ translationHub: stored }).translationHub;

  it.each([
    [{ source: '' }, { source: 'auto' }],
    [{ source: 7 }, { source: 'auto' }],
    [
      { source: 'EN-us', targetLang: 'zh_Hant' },
      { source: 'en', targetLang: 'zh-TW' },
    ],
    [{ targetLang: 'iw' }, { targetLang: 'he' }],
    [{ dock: { x: 10, y: 20 } }, { dock: { x: 10, y: 20 } }],
    [{ dock: { x: 10 } }, { dock: null }],
    [{ dock: { x: null, y: 1 } }, { dock: null }],
    [{ enabled: 'false', provider: 'bing', displayMode: 'hover' }, { displayMode: 'hover' }],
  ])('%j loads with %j', (stored, changes) => {
    expect(hub(stored)).toEqual({ ...SETTINGS_BASE.translationHub, ...changes });
  });

  it('keeps glossary entries with a real source and only their valid parts', () => {
    const glossary = hub({
      glossary: [
        {
          source: 'Hogwarts',
          policy: 'keep-original',
          translation: '',
          transliteration: 'Huo-ge-wo-ci',
          caseSensitive: 'yes',
        },
        { source: '   ' },
        { source: 'aZQZb' },
        { translation: 'x' },
        'Frodo',
        { source: 'Frodo', policy: 'invent', caseSensitive: true, translation: '佛罗多' },
      ],
    }).glossary;
    expect(glossary).toEqual([
      { source: 'Hogwarts', policy: 'keep-original', transliteration: 'Huo-ge-wo-ci' },
      { source: 'Frodo', translation: '佛罗多', caseSensitive: true },
    ]);
  });
});

describe('content transform', () => {
  const transform = (stored: unknown) => migrate({ contentTransform: stored }).contentTransform;

  it('turns switches on only when stored true and checks the conversion mode', () => {
    expect(transform({ quotes: 'true', whitespace: true, chineseConvert: 's2tw' })).toEqual({
      quotes: false,
      whitespace: true,
      proofread: [],
      chineseConvert: 's2tw',
    });
    expect(transform({ chineseConvert: 'zh2en' }).chineseConvert).toBe('off');
    expect(transform('on')).toEqual(SETTINGS_BASE.contentTransform);
  });

  it('coerces proofreading rules, sorts them by order and renumbers them', () => {
    const rules = transform({
      proofread: [
        { id: 'b', pattern: 'teh', replacement: 'the', order: 5, scope: 'book', wholeWord: true, caseSensitive: 'yes' },
        { pattern: 42 },
        null,
        {
          pattern: 'x'.repeat(MAX_PROOFREAD_FIELD + 10),
          replacement: 3,
          order: 'first',
          scope: 'planet',
          isRegex: 'true',
          enabled: 0,
        },
        { id: '', pattern: 'a', order: -1, enabled: false, onlyForTTS: true },
      ],
    }).proofread;
    expect(rules).toEqual([
      {
        id: 'rule-4',
        pattern: 'a',
        replacement: '',
        isRegex: false,
        scope: 'library',
        enabled: false,
        order: 0,
        onlyForTTS: true,
      },
      // A non-finite order falls back to the position in the input (3).
      {
        id: 'rule-3',
        pattern: 'x'.repeat(MAX_PROOFREAD_FIELD),
        replacement: '',
        isRegex: false,
        scope: 'library',
        enabled: true,
        order: 1,
      },
      {
        id: 'b',
        pattern: 'teh',
        replacement: 'the',
        isRegex: false,
        scope: 'book',
        enabled: true,
        order: 2,
        wholeWord: true,
      },
    ]);
  });

  it('collects at most the rule limit, counting only valid entries', () => {
    const stored = Array.from({ length: 2 * MAX_PROOFREAD_RULES + 50 }, (_, i) =>
      i % 2 ? { pattern: `p${i}` } : 'junk',
    );
    const rules = transform({ proofread: stored }).proofread;
    expect(rules).toHaveLength(MAX_PROOFREAD_RULES);
    expect(rules.at(-1)).toMatchObject({ id: `rule-${2 * MAX_PROOFREAD_RULES - 1}`, order: MAX_PROOFREAD_RULES - 1 });
  });
});

describe('learning languages', () => {
  it('normalises, de-duplicates and completes the entries', () => {
    const languages = migrate({
      learningLanguages: [
        {
          targetLang: 'ja_JP',
          startedAt: 5,
          nativeLanguage: 'en-US',
          proficiencyGoal: { scheme: 'JLPT', level: 'N3' },
          dailyGoal: 12.6,
        },
        { targetLang: 'JA', startedAt: 9 },
        { targetLang: 'ko', startedAt: -1, proficiencyGoal: { scheme: 'TOPIK', level: '2' }, dailyGoal: 0 },
        { targetLang: 'zh-HK', startedAt: '', proficiencyGoal: { scheme: 'HSK', level: '9' } },
        { targetLang: 'auto' },
        { targetLang: '' },
        { targetLang: 3 },
        'de',
      ],
    }).learningLanguages;
    expect(languages).toEqual([
      {
        targetLang: 'ja',
        startedAt: 5,
        nativeLanguage: 'en',
        proficiencyGoal: { scheme: 'JLPT', level: 'N3' },
        dailyGoal: 13,
      },
      { targetLang: 'ko', startedAt: NOW, proficiencyGoal: { scheme: 'NIKL', level: '2' } },
      { targetLang: 'zh-TW', startedAt: NOW },
    ]);
  });
});
