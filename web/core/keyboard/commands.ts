// The command catalogue: every place the user can go and every action the
// open reader offers, as data read by the palette, the key handler and the
// shortcut reference.

import { isModuleEnabled, type ModuleId, type ModuleSettings } from '../modules/modules';
import type { IconName } from '../navigation/iconNames';
import { NAV_SECTIONS } from '../navigation/navigation';
import { effectiveChord, parseChord, type Binding, type Chord, type CustomShortcuts } from './chords';

export type CommandSection = 'general' | 'navigation' | 'reading';

export const COMMAND_SECTIONS: readonly CommandSection[] = ['general', 'navigation', 'reading'];

// Actions the open reader registers while it is mounted.
export interface ReaderActions {
  fontSizeStep: (delta: number) => void;
  toggleReadAloud: () => void;
  stepReadingWord: (delta: number) => void;
  lookUpReadingWord: () => void;
  translateReadingWord: () => void;
  highlightReadingWord: () => void;
  readAloudSupported: boolean;
  wordCursorSupported: boolean;
}

export interface CommandContext {
  navigate: (href: string) => void;
  openShortcuts: () => void;
  toggleLanguage: () => void;
}

export interface Command {
  id: string;
  titleKey: string;
  section: CommandSection;
  group: string;
  icon?: IconName;
  href?: string;
  modules?: readonly ModuleId[];
  chord?: Chord;
  perform: (ctx: CommandContext) => void;
}

export interface FixedCommand {
  id: string;
  titleKey: string;
  section: CommandSection;
  chord: Chord;
}

export const PALETTE_CHORD: Chord = { key: 'p', mod: true, shift: true };

// Listed in the reference only: the palette chord is handled before any
// command, and the arrow keys are the reader's own page turns.
export const FIXED_COMMANDS: readonly FixedCommand[] = [
  { id: 'fixed.palette', section: 'general', titleKey: 'cmd.commandPalette', chord: PALETTE_CHORD },
  { id: 'fixed.prevPage', section: 'reading', titleKey: 'cmd.prevPage', chord: { key: 'arrowleft' } },
  { id: 'fixed.nextPage', section: 'reading', titleKey: 'cmd.nextPage', chord: { key: 'arrowright' } },
];

export const DEFAULT_COMMAND_GROUP = 'cmd.section.general';

export const PALETTE_GROUP_ORDER: readonly string[] = [
  'nav.section.library',
  'nav.section.listen',
  'nav.section.discover',
  'nav.section.learn',
  'nav.section.community',
  'cmd.section.settings',
  'cmd.section.reading',
];

export function navCommandId(href: string): string {
  return 'nav.' + href.replace(/^\//, '').replaceAll('/', '.');
}

function goTo(
  id: string,
  titleKey: string,
  href: string,
  icon: IconName,
  group: string,
  modules?: readonly ModuleId[],
): Command {
  return {
    id,
    titleKey,
    section: 'navigation',
    group,
    icon,
    href,
    ...(modules ? { modules } : {}),
    perform: (ctx) => ctx.navigate(href),
  };
}

const SETTINGS_GROUP = 'cmd.section.settings';
const LEARNING: readonly ModuleId[] = ['language-learning'];

const NAVIGATION_COMMANDS: readonly Command[] = [
  ...NAV_SECTIONS.flatMap((section) =>
    section.items.map((item) =>
      goTo(item.id ?? navCommandId(item.href), item.labelKey, item.href, item.icon, section.titleKey, item.modules),
    ),
  ),
  goTo('nav.libraryBooks', 'library.allBooks', '/library/books', 'library', 'nav.section.library'),
  goTo('nav.search', 'cmd.goSearch', '/search', 'textSearch', 'nav.section.library'),
  goTo('nav.lookups', 'cmd.goLookups', '/lookups', 'history', 'nav.section.learn', LEARNING),
  goTo('nav.settings', 'cmd.goSettings', '/settings', 'gear', SETTINGS_GROUP),
  goTo('nav.settingsAccount', 'settings.account', '/settings/account', 'person', SETTINGS_GROUP),
  goTo('nav.settingsGeneral', 'settings.general', '/settings/general', 'sliders', SETTINGS_GROUP),
  goTo('nav.settingsPrivacy', 'settings.group.privacy', '/settings/privacy', 'shield', SETTINGS_GROUP),
  goTo('nav.settingsModules', 'settings.modules', '/settings/modules', 'checkSquare', SETTINGS_GROUP),
  goTo('nav.settingsAi', 'cmd.goSettingsAi', '/settings/ai', 'sparkles', SETTINGS_GROUP),
  goTo('nav.settingsDictionary', 'cmd.goSettingsDictionary', '/settings/dictionary', 'document', SETTINGS_GROUP),
  goTo('nav.settingsContent', 'settings.contentTransform', '/settings/content', 'pencil', SETTINGS_GROUP),
  goTo('nav.settingsGestures', 'gestures.title', '/settings/gestures', 'hand', SETTINGS_GROUP),
  goTo('nav.settingsVocabulary', 'settings.vocabulary', '/settings/vocabulary', 'bookmark', SETTINGS_GROUP, LEARNING),
  goTo('nav.settingsLearning', 'cmd.goSettingsLearning', '/settings/learning', 'gradCap', SETTINGS_GROUP, LEARNING),
  goTo('nav.settingsSrs', 'srsIo.title', '/settings/srs', 'download', SETTINGS_GROUP, LEARNING),
  goTo('nav.settingsStats', 'stats.settings', '/settings/stats', 'barChart', SETTINGS_GROUP),
  goTo('nav.settingsStorage', 'storageMgmt.title', '/settings/storage', 'cloudDownload', SETTINGS_GROUP),
  goTo('nav.settingsSync', 'settings.syncCategories', '/settings/sync', 'refresh', SETTINGS_GROUP),
  goTo('nav.e2ee', 'e2ee.title', '/e2ee', 'lock', SETTINGS_GROUP),
  goTo('nav.applock', 'settings.applock', '/applock', 'lock', SETTINGS_GROUP),
  goTo('nav.settingsIntegrations', 'settings.integrations', '/settings/integrations', 'monitor', SETTINGS_GROUP),
];

const GENERAL_COMMANDS: readonly Command[] = [
  {
    id: 'general.shortcuts',
    titleKey: 'cmd.shortcuts',
    section: 'general',
    group: SETTINGS_GROUP,
    icon: 'sliders',
    chord: parseChord('?'),
    perform: (ctx) => ctx.openShortcuts(),
  },
  {
    id: 'general.toggleLanguage',
    titleKey: 'cmd.toggleLanguage',
    section: 'general',
    group: SETTINGS_GROUP,
    icon: 'translate',
    perform: (ctx) => ctx.toggleLanguage(),
  },
];

interface ReaderCommandDef {
  id: string;
  titleKey: string;
  icon: IconName;
  chord?: Chord;
  needs?: 'readAloud' | 'wordCursor';
  run: (actions: ReaderActions) => void;
}

const READER_COMMAND_DEFS: readonly ReaderCommandDef[] = [
  { id: 'reader.fontIncrease', titleKey: 'cmd.fontIncrease', icon: 'font', run: (a) => a.fontSizeStep(1) },
  { id: 'reader.fontDecrease', titleKey: 'cmd.fontDecrease', icon: 'font', run: (a) => a.fontSizeStep(-1) },
  { id: 'reader.toggleReadAloud', titleKey: 'cmd.toggleReadAloud', icon: 'speaker', needs: 'readAloud', run: (a) => a.toggleReadAloud() },
  { id: 'reader.nextReadingWord', titleKey: 'cmd.nextReadingWord', icon: 'chevronRight', chord: { key: 'n' }, needs: 'wordCursor', run: (a) => a.stepReadingWord(1) },
  { id: 'reader.prevReadingWord', titleKey: 'cmd.prevReadingWord', icon: 'chevronLeft', chord: { key: 'p' }, needs: 'wordCursor', run: (a) => a.stepReadingWord(-1) },
  { id: 'reader.lookUpReadingWord', titleKey: 'cmd.lookUpReadingWord', icon: 'search', chord: { key: 'd' }, needs: 'wordCursor', run: (a) => a.lookUpReadingWord() },
  { id: 'reader.translateReadingWord', titleKey: 'cmd.translateReadingWord', icon: 'translate', chord: { key: 't' }, needs: 'wordCursor', run: (a) => a.translateReadingWord() },
  { id: 'reader.highlightReadingWord', titleKey: 'cmd.highlightReadingWord', icon: 'pencil', chord: { key: 'h' }, needs: 'wordCursor', run: (a) => a.highlightReadingWord() },
];

function readerCommands(actions: ReaderActions): Command[] {
  return READER_COMMAND_DEFS.filter(
    (d) =>
      !d.needs ||
      (d.needs === 'readAloud' && actions.readAloudSupported) ||
      (d.needs === 'wordCursor' && actions.wordCursorSupported),
  ).map((d) => ({
    id: d.id,
    titleKey: d.titleKey,
    section: 'reading',
    group: 'cmd.section.reading',
    icon: d.icon,
    ...(d.chord ? { chord: d.chord } : {}),
    perform: () => d.run(actions),
  }));
}

// The full catalogue in its fixed order; reader commands only while a
// reader has registered its actions.
export function buildCommandCatalog(reader?: ReaderActions): Command[] {
  return [...NAVIGATION_COMMANDS, ...GENERAL_COMMANDS, ...(reader ? readerCommands(reader) : [])];
}

export function isCommandOffered(command: Pick<Command, 'modules'>, settings: ModuleSettings): boolean {
  return !command.modules || command.modules.some((m) => isModuleEnabled(settings, m));
}

export function offeredCommands(catalog: readonly Command[], settings: ModuleSettings): Command[] {
  return catalog.filter((c) => isCommandOffered(c, settings));
}

// Bindings checked for conflicts: the fixed chords, every catalogue command
// whatever the modules, and the reader's chords even while no reader is open.
export function conflictBindings(custom: CustomShortcuts): Binding[] {
  const catalog = buildCommandCatalog();
  const readerDefaults = READER_COMMAND_DEFS.filter((d) => d.chord);
  return [
    ...FIXED_COMMANDS.map((c) => ({ id: c.id, chord: c.chord })),
    ...catalog.map((c) => ({ id: c.id, chord: effectiveChord(c.id, c.chord, custom) })),
    ...readerDefaults.map((d) => ({ id: d.id, chord: effectiveChord(d.id, d.chord, custom) })),
  ];
}

// Title keys of every command that can be bound, for naming a conflict.
export function commandTitleKey(id: string): string | undefined {
  return (
    FIXED_COMMANDS.find((c) => c.id === id)?.titleKey ??
    buildCommandCatalog().find((c) => c.id === id)?.titleKey ??
    READER_COMMAND_DEFS.find((d) => d.id === id)?.titleKey
  );
}

export interface PaletteGroup {
  key: string;
  commands: Command[];
}

export function groupCommandsForPalette(commands: readonly Command[]): PaletteGroup[] {
  return PALETTE_GROUP_ORDER.map((key) => ({
    key,
    commands: commands.filter((c) => (c.group || DEFAULT_COMMAND_GROUP) === key),
  })).filter((g) => g.commands.length > 0);
}

export function findCommandForPress<T extends { id: string; chord?: Chord }>(
  commands: readonly T[],
  custom: CustomShortcuts,
  matches: (chord: Chord) => boolean,
): T | undefined {
  return commands.find((c) => {
    const chord = effectiveChord(c.id, c.chord, custom);
    return chord !== undefined && matches(chord);
  });
}
