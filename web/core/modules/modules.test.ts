import { describe, expect, it } from 'vitest';
import {
  DEFAULT_MODULE_SETTINGS,
  applyWorkspaceProfile,
  coerceModuleSettings,
  filterByModule,
  isModuleEnabled,
  modulesForProfile,
  parseLegacyModuleEntry,
  resolveEnabledModules,
  setModuleEnabled,
  type ModuleSettings,
  type WorkspaceProfile,
} from './modules';

const withModules = (enabledModules: string[], workspaceProfile = 'custom'): ModuleSettings => ({
  workspaceProfile,
  enabledModules,
});

describe('resolveEnabledModules', () => {
  it.each([
    ['unknown ids, duplicates and no reading', ['news', 'bogus', 'podcasts', 'news'], ['reading', 'podcasts', 'news']],
    ['empty list keeps the always-on module', [], ['reading']],
    ['non-strings dropped', [3, null, 'rsvp', { id: 'manga' }], ['reading', 'rsvp']],
    [
      'reverse order sorted canonically',
      ['ambient', 'a11y', 'language-learning'],
      ['reading', 'language-learning', 'a11y', 'ambient'],
    ],
  ])('%s', (_name, stored, expected) => {
    expect(resolveEnabledModules(withModules(stored as string[]))).toEqual(expected);
  });

  it('tolerates a non-array list', () => {
    expect(resolveEnabledModules({ workspaceProfile: 'x', enabledModules: 'news' as unknown as string[] })).toEqual([
      'reading',
    ]);
  });
});

describe('isModuleEnabled and filterByModule', () => {
  it('treats reading as always on and unknown modules as off', () => {
    const settings = withModules(['news']);
    expect(isModuleEnabled(settings, 'reading')).toBe(true);
    expect(isModuleEnabled(settings, 'news')).toBe(true);
    expect(isModuleEnabled(settings, 'podcasts')).toBe(false);
    expect(isModuleEnabled(withModules(['bogus']), 'bogus')).toBe(false);
  });

  it('keeps only items of enabled modules', () => {
    const items = [
      { module: 'reading', n: 1 },
      { module: 'news', n: 2 },
      { module: 'manga', n: 3 },
    ];
    expect(filterByModule(items, withModules(['manga'])).map((i) => i.n)).toEqual([1, 3]);
  });
});

describe('workspace profiles', () => {
  it.each<[WorkspaceProfile, string[]]>([
    ['reader', ['reading']],
    ['language-learner', ['reading', 'language-learning']],
    ['manga-reader', ['reading', 'manga']],
    ['news-reader', ['reading', 'news']],
    ['scripture-study', ['reading', 'study-texts']],
    ['student', ['reading', 'study']],
    ['researcher', ['reading', 'academic']],
    ['listener', ['reading', 'podcasts', 'audiobooks']],
    ['social', ['reading', 'social']],
    ['custom', ['reading']],
  ])('%s enables %j', (profile, modules) => {
    expect(modulesForProfile(profile)).toEqual(modules);
    expect(applyWorkspaceProfile(profile)).toEqual({ workspaceProfile: profile, enabledModules: modules });
  });
});

describe('setModuleEnabled', () => {
  const reader = applyWorkspaceProfile('reader');
  it.each<[string, ModuleSettings, [string, boolean][], string, string[]]>([
    [
      'audiobooks and podcasts from reader infer listener',
      reader,
      [
        ['audiobooks', true],
        ['podcasts', true],
      ],
      'listener',
      ['reading', 'podcasts', 'audiobooks'],
    ],
    ['audiobooks alone infers custom', reader, [['audiobooks', true]], 'custom', ['reading', 'audiobooks']],
    ['reading cannot be turned off', reader, [['reading', false]], 'reader', ['reading']],
    ['enabling an unknown module changes nothing', reader, [['bogus', true]], 'reader', ['reading']],
    [
      'language-learning alone infers language-learner',
      reader,
      [['language-learning', true]],
      'language-learner',
      ['reading', 'language-learning'],
    ],
    [
      'turning every optional module off yields reader',
      DEFAULT_MODULE_SETTINGS,
      DEFAULT_MODULE_SETTINGS.enabledModules.map((m): [string, boolean] => [m, false]),
      'reader',
      ['reading'],
    ],
    [
      'study-texts alone infers scripture-study',
      withModules(['reading', 'news']),
      [
        ['news', false],
        ['study-texts', true],
      ],
      'scripture-study',
      ['reading', 'study-texts'],
    ],
  ])('%s', (_name, start, steps, profile, modules) => {
    const result = steps.reduce((s, [module, on]) => setModuleEnabled(s, module, on), start);
    expect(result).toEqual({ workspaceProfile: profile, enabledModules: modules });
  });

  it('does not change the settings it was given', () => {
    const start = withModules(['reading', 'news']);
    setModuleEnabled(start, 'manga', true);
    expect(start.enabledModules).toEqual(['reading', 'news']);
  });
});

describe('stored values', () => {
  it.each<[string, unknown, ModuleSettings]>([
    ['not an object', 'news', DEFAULT_MODULE_SETTINGS],
    ['an array', ['news'], DEFAULT_MODULE_SETTINGS],
    ['missing fields', {}, { workspaceProfile: 'custom', enabledModules: DEFAULT_MODULE_SETTINGS.enabledModules }],
    [
      'non-string profile and ids',
      { workspaceProfile: 7, enabledModules: ['news', 1] },
      { workspaceProfile: 'custom', enabledModules: ['news'] },
    ],
    [
      'unknown profile kept as text',
      { workspaceProfile: 'future', enabledModules: [] },
      { workspaceProfile: 'future', enabledModules: [] },
    ],
  ])('coerceModuleSettings: %s', (_name, value, expected) => {
    expect(coerceModuleSettings(value)).toEqual(expected);
  });

  it.each<[string, string | null, ModuleSettings | null]>([
    ['absent', null, null],
    ['not JSON', '{nope', null],
    ['no module list', '{"workspaceProfile":"reader"}', null],
    ['a list only', '{"enabledModules":["news",2]}', { workspaceProfile: 'custom', enabledModules: ['news'] }],
    [
      'with profile',
      '{"enabledModules":[],"workspaceProfile":"reader"}',
      { workspaceProfile: 'reader', enabledModules: [] },
    ],
    ['JSON null', 'null', null],
  ])('parseLegacyModuleEntry: %s', (_name, raw, expected) => {
    expect(parseLegacyModuleEntry(raw)).toEqual(expected);
  });
});
