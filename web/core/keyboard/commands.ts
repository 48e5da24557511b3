// The command catalogue: every place the user can go and every action the
// open reader offers, as data read by the palette, the key handler and the
// shortcut reference.

import type { MessageKey } from '../../i18n/messageKey';
import type { ModuleId, ModuleSettings } from '../modules/modules';
import type { IconName } from '../navigation/iconNames';
import { destVisible } from '../navigation/navigation';
import { NAV_SECTIONS, ROUTES, ROUTE_PATHS, navCommandId } from '../routes/routes';
import { effectiveChord, parseChord, type Binding, type Chord, type CustomShortcuts } from './chords';

export type CommandSection = 'general' | 'navigation' | 'reading';

export const COMMAND_SECTIONS: readonly CommandSection[] = ['general', 'navigation', 'reading'];

export const COMMAND_SECTION_KEYS: Record<CommandSection, MessageKey> = {
  general: 'cmd.section.general',
  navigation: 'cmd.section.navigation',
  reading: 'cmd.section.reading',
};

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
  titleKey: MessageKey;
  section: CommandSection;
  group: PaletteGroup;
  icon?: IconName;
  href?: string;
  modules?: readonly ModuleId[];
  chord?: Chord;
  perform: (ctx: CommandContext) => void;
}

export interface FixedCommand {
  id: string;
  titleKey: MessageKey;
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

export const PALETTE_GROUP_ORDER = [...NAV_SECTIONS, 'cmd.section.reading'] as const;

export type PaletteGroup = (typeof PALETTE_GROUP_ORDER)[number];

const SETTINGS_GROUP: PaletteGroup = 'cmd.section.settings';

// One command for every route the palette lists, in the table's order.
const NAVIGATION_COMMANDS: readonly Command[] = ROUTE_PATHS.flatMap((href) => {
  const route = ROUTES[href];
  if (!route.nav) return [];
  const command: Command = {
    id: route.commandId ?? navCommandId(href),
    titleKey: route.commandKey ?? route.titleKey,
    section: 'navigation',
    group: route.nav,
    icon: route.icon,
    href,
    ...(route.modules ? { modules: route.modules } : {}),
    perform: (ctx) => ctx.navigate(href),
  };
  return [command];
});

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
  titleKey: MessageKey;
  icon: IconName;
  chord?: Chord;
  needs?: 'readAloud' | 'wordCursor';
  run: (actions: ReaderActions) => void;
}

const READER_COMMAND_DEFS: readonly ReaderCommandDef[] = [
  { id: 'reader.fontIncrease', titleKey: 'cmd.fontIncrease', icon: 'font', run: (a) => a.fontSizeStep(1) },
  { id: 'reader.fontDecrease', titleKey: 'cmd.fontDecrease', icon: 'font', run: (a) => a.fontSizeStep(-1) },
  {
    id: 'reader.toggleReadAloud',
    titleKey: 'cmd.toggleReadAloud',
    icon: 'speaker',
    needs: 'readAloud',
    run: (a) => a.toggleReadAloud(),
  },
  {
    id: 'reader.nextReadingWord',
    titleKey: 'cmd.nextReadingWord',
    icon: 'chevronRight',
    chord: { key: 'n' },
    needs: 'wordCursor',
    run: (a) => a.stepReadingWord(1),
  },
  {
    id: 'reader.prevReadingWord',
    titleKey: 'cmd.prevReadingWord',
    icon: 'chevronLeft',
    chord: { key: 'p' },
    needs: 'wordCursor',
    run: (a) => a.stepReadingWord(-1),
  },
  {
    id: 'reader.lookUpReadingWord',
    titleKey: 'cmd.lookUpReadingWord',
    icon: 'search',
    chord: { key: 'd' },
    needs: 'wordCursor',
    run: (a) => a.lookUpReadingWord(),
  },
  {
    id: 'reader.translateReadingWord',
    titleKey: 'cmd.translateReadingWord',
    icon: 'translate',
    chord: { key: 't' },
    needs: 'wordCursor',
    run: (a) => a.translateReadingWord(),
  },
  {
    id: 'reader.highlightReadingWord',
    titleKey: 'cmd.highlightReadingWord',
    icon: 'pencil',
    chord: { key: 'h' },
    needs: 'wordCursor',
    run: (a) => a.highlightReadingWord(),
  },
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
  return destVisible(command, settings);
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
export function commandTitleKey(id: string): MessageKey | undefined {
  return (
    FIXED_COMMANDS.find((c) => c.id === id)?.titleKey ??
    buildCommandCatalog().find((c) => c.id === id)?.titleKey ??
    READER_COMMAND_DEFS.find((d) => d.id === id)?.titleKey
  );
}

export interface PaletteCommands {
  key: PaletteGroup;
  commands: Command[];
}

export function groupCommandsForPalette(commands: readonly Command[]): PaletteCommands[] {
  return PALETTE_GROUP_ORDER.map((key) => ({
    key,
    commands: commands.filter((c) => c.group === key),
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
