import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { detectPlatform, isBareModifier, matchesChord, type CustomShortcuts } from '../../../core/keyboard/chords';
import {
  PALETTE_CHORD,
  buildCommandCatalog,
  findCommandForPress,
  offeredCommands,
  type Command,
  type CommandContext,
} from '../../../core/keyboard/commands';
import { shouldIgnoreKeyPress } from '../../../core/keyboard/keyEvents';
import { activeNavHref } from '../../../core/navigation/navigation';
import { WINDOW_EVENTS, listen } from '../../../core/navigation/windowEvents';
import { useI18n } from '../../../i18n';
import { useModuleSettings } from '../../modules';
import { CommandPalette } from '../screens/CommandPalette';
import { ShortcutReference } from '../screens/ShortcutReference';
import { useReaderActions } from './ReaderCommandsProvider';

// Where the custom shortcuts live: the `customShortcuts` field of the
// settings record.
export interface ShortcutPersistence {
  load(): Promise<CustomShortcuts>;
  // Reads the stored shortcuts, applies the change, writes the field back and
  // resolves to what was written.
  update(change: (current: CustomShortcuts) => CustomShortcuts): Promise<CustomShortcuts>;
}

export interface KeyboardProviderProps {
  persistence?: ShortcutPersistence;
  // Changes after every completed sync, to read the bindings again.
  reloadToken?: number;
  children: ReactNode;
}

function withEntry(custom: CustomShortcuts, id: string, chord: string | undefined): CustomShortcuts {
  const next = { ...custom };
  if (chord === undefined) delete next[id];
  else next[id] = chord;
  return next;
}

export function KeyboardProvider({ persistence, reloadToken = 0, children }: KeyboardProviderProps) {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { locale, setLocale } = useI18n();
  const { settings } = useModuleSettings();
  const reader = useReaderActions();
  const platform = useMemo(() => detectPlatform(typeof navigator === 'undefined' ? '' : navigator.userAgent), []);
  const [custom, setCustom] = useState<CustomShortcuts>({});
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [referenceOpen, setReferenceOpen] = useState(false);

  // biome-ignore lint/correctness/useExhaustiveDependencies: a new reload token asks for the stored shortcuts again
  useEffect(() => {
    if (!persistence) return;
    let cancelled = false;
    persistence.load().then(
      (loaded) => !cancelled && setCustom(loaded),
      () => undefined,
    );
    return () => {
      cancelled = true;
    };
  }, [persistence, reloadToken]);

  const commands = useMemo(() => offeredCommands(buildCommandCatalog(reader), settings), [reader, settings]);

  const context: CommandContext = useMemo(
    () => ({
      navigate: (href) => navigate(href),
      openShortcuts: () => setReferenceOpen(true),
      toggleLanguage: () => void setLocale(locale === 'en' ? 'zh' : 'en'),
    }),
    [navigate, setLocale, locale],
  );

  // The handler reads the latest state through a ref so it is installed once.
  const live = useRef({ commands, custom, context, platform, paletteOpen, referenceOpen });
  live.current = { commands, custom, context, platform, paletteOpen, referenceOpen };

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || shouldIgnoreKeyPress(event) || isBareModifier(event.key)) return;
      const s = live.current;
      if (matchesChord(event, PALETTE_CHORD, s.platform)) {
        event.preventDefault();
        if (!s.referenceOpen) setPaletteOpen((open) => !open);
        return;
      }
      if (s.paletteOpen || s.referenceOpen) return;
      const command = findCommandForPress(s.commands, s.custom, (chord) => matchesChord(event, chord, s.platform));
      if (!command) return;
      event.preventDefault();
      command.perform(s.context);
    };
    // The header button opens the palette; it never toggles it closed.
    const stopListening = listen(window, WINDOW_EVENTS.openCommandPalette, () => setPaletteOpen(true));
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      stopListening();
    };
  }, []);

  const changeShortcut = useCallback(
    (id: string, chord: string | undefined) => {
      setCustom((current) => withEntry(current, id, chord));
      persistence?.update((stored) => withEntry(stored, id, chord)).then(setCustom, () => undefined);
    },
    [persistence],
  );

  const runCommand = useCallback((command: Command) => command.perform(live.current.context), []);

  return (
    <>
      {children}
      {paletteOpen && (
        <CommandPalette
          commands={commands}
          activeHref={activeNavHref(pathname)}
          onRun={runCommand}
          onClose={() => setPaletteOpen(false)}
        />
      )}
      {referenceOpen && (
        <ShortcutReference
          commands={commands}
          custom={custom}
          platform={platform}
          onChange={changeShortcut}
          onClose={() => setReferenceOpen(false)}
        />
      )}
    </>
  );
}
