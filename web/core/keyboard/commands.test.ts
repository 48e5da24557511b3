import { describe, expect, it } from 'vitest';
import { DEFAULT_MODULE_SETTINGS, applyWorkspaceProfile, setModuleEnabled } from '../modules/modules';
import { chordConflict, matchesChord, parseChord, type KeyPress } from './chords';
import {
  buildCommandCatalog,
  conflictBindings,
  findCommandForPress,
  groupCommandsForPalette,
  offeredCommands,
  type ReaderActions,
} from './commands';
import { fakeReaderActions } from './testing/fakeReaderActions';

const keyN: KeyPress = { key: 'n', ctrlKey: false, metaKey: false, shiftKey: false, altKey: false };

describe('command catalogue', () => {
  // Stored shortcuts refer to these ids: a route may move in the table or
  // change its title, its command keeps its id.
  it('gives every place the id stored shortcuts know it by', () => {
    const ids = buildCommandCatalog()
      .filter((c) => c.section === 'navigation')
      .map((c) => [c.href, c.id]);
    expect(Object.fromEntries(ids)).toEqual({
      '/library': 'nav.library',
      '/audiobooks': 'nav.audiobooks',
      '/podcasts': 'nav.podcasts',
      '/radio': 'nav.radio',
      '/opds': 'nav.discover',
      '/news': 'nav.news',
      '/comics': 'nav.comics',
      '/papers': 'nav.papers',
      '/send': 'nav.send',
      '/review': 'nav.review',
      '/study': 'nav.study',
      '/video': 'nav.video',
      '/ask': 'nav.ask',
      '/notebook': 'nav.notebook',
      '/stats': 'nav.stats',
      '/profile': 'nav.learn',
      '/clubs': 'nav.social',
      '/chat': 'nav.chat',
      '/library/books': 'nav.libraryBooks',
      '/search': 'nav.search',
      '/lookups': 'nav.lookups',
      '/settings': 'nav.settings',
      '/settings/account': 'nav.settingsAccount',
      '/settings/general': 'nav.settingsGeneral',
      '/settings/privacy': 'nav.settingsPrivacy',
      '/settings/modules': 'nav.settingsModules',
      '/settings/ai': 'nav.settingsAi',
      '/settings/dictionary': 'nav.settingsDictionary',
      '/settings/content': 'nav.settingsContent',
      '/settings/gestures': 'nav.settingsGestures',
      '/settings/vocabulary': 'nav.settingsVocabulary',
      '/settings/learning': 'nav.settingsLearning',
      '/settings/srs': 'nav.settingsSrs',
      '/settings/stats': 'nav.settingsStats',
      '/settings/storage': 'nav.settingsStorage',
      '/settings/sync': 'nav.settingsSync',
      '/e2ee': 'nav.e2ee',
      '/applock': 'nav.applock',
      '/settings/integrations': 'nav.settingsIntegrations',
    });
    expect(new Set(ids.map(([, id]) => id)).size).toBe(ids.length);
  });

  it('adds reader commands only for what the reader supports', () => {
    const reader = (a: ReaderActions) =>
      buildCommandCatalog(a)
        .filter((c) => c.section === 'reading')
        .map((c) => c.id);
    expect(reader(fakeReaderActions({ readAloudSupported: false, wordCursorSupported: false }))).toEqual([
      'reader.fontIncrease',
      'reader.fontDecrease',
    ]);
    expect(reader(fakeReaderActions())).toHaveLength(8);
  });

  it('hides learning commands and their chords when language learning is off', () => {
    const off = setModuleEnabled(DEFAULT_MODULE_SETTINGS, 'language-learning', false);
    const learningOnly = ['nav.lookups', 'nav.settingsVocabulary', 'nav.settingsLearning', 'nav.settingsSrs'];
    const offeredOn = offeredCommands(buildCommandCatalog(), DEFAULT_MODULE_SETTINGS).map((c) => c.id);
    const offeredOff = offeredCommands(buildCommandCatalog(), off).map((c) => c.id);
    expect(offeredOn).toEqual(expect.arrayContaining(learningOnly));
    for (const id of learningOnly) expect(offeredOff).not.toContain(id);

    const custom = { 'nav.lookups': 'Alt+l' };
    const altL: KeyPress = { ...keyN, key: 'l', altKey: true };
    const find = (settings: typeof off) =>
      findCommandForPress(offeredCommands(buildCommandCatalog(), settings), custom, (c) =>
        matchesChord(altL, c, 'other'),
      )?.id;
    expect(find(DEFAULT_MODULE_SETTINGS)).toBe('nav.lookups');
    expect(find(off)).toBeUndefined();
  });

  it('runs the first command whose effective chord matches, honouring unbinding', () => {
    const actions = fakeReaderActions();
    const commands = buildCommandCatalog(actions);
    const match = (c: Parameters<typeof matchesChord>[1]) => matchesChord(keyN, c, 'other');
    expect(findCommandForPress(commands, {}, match)?.id).toBe('reader.nextReadingWord');
    expect(findCommandForPress(commands, { 'reader.nextReadingWord': '' }, match)).toBeUndefined();
    expect(findCommandForPress(commands, { 'reader.nextReadingWord': '', 'nav.stats': 'n' }, match)?.id).toBe(
      'nav.stats',
    );
  });

  it('groups the palette in the fixed order and leaves hidden groups out', () => {
    const reader = applyWorkspaceProfile('reader');
    const groups = groupCommandsForPalette(offeredCommands(buildCommandCatalog(fakeReaderActions()), reader));
    expect(groups.map((g) => g.key)).toEqual([
      'nav.section.library',
      'nav.section.learn',
      'cmd.section.settings',
      'cmd.section.reading',
    ]);
    expect(groups[0]?.commands.map((c) => c.id)).toEqual([
      'nav.library',
      'nav.notebook',
      'nav.stats',
      'nav.libraryBooks',
      'nav.search',
    ]);
  });
});

describe('conflict bindings', () => {
  it("refuses Shift+N while the reader's next-word command holds n, even with no reader open", () => {
    expect(chordConflict(parseChord('Shift+N'), 'nav.stats', conflictBindings({}))).toBe('reader.nextReadingWord');
  });

  it('frees a chord once its command is unbound or rebound', () => {
    const custom = { 'reader.nextReadingWord': 'Alt+n', 'general.shortcuts': '' };
    const bindings = conflictBindings(custom);
    expect(chordConflict(parseChord('n'), 'nav.stats', bindings)).toBeUndefined();
    expect(chordConflict(parseChord('?'), 'nav.stats', bindings)).toBeUndefined();
    expect(chordConflict(parseChord('Alt+n'), 'nav.stats', bindings)).toBe('reader.nextReadingWord');
  });

  it('counts commands of disabled modules and the fixed chords', () => {
    const custom = { 'nav.lookups': 'Alt+l' };
    expect(chordConflict(parseChord('Alt+l'), 'nav.stats', conflictBindings(custom))).toBe('nav.lookups');
    expect(chordConflict(parseChord('arrowright'), 'nav.stats', conflictBindings({}))).toBe('fixed.nextPage');
  });
});
