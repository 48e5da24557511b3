import { useEffect, useMemo, useRef, useState } from 'react';
import {
  chordConflict,
  chordFromEvent,
  effectiveChord,
  formatChord,
  isBareModifier,
  serializeChord,
  type Chord,
  type CustomShortcuts,
  type KeyPlatform,
} from '../../../core/keyboard/chords';
import {
  COMMAND_SECTIONS,
  COMMAND_SECTION_KEYS,
  FIXED_COMMANDS,
  commandTitleKey,
  conflictBindings,
  type Command,
  type CommandSection,
} from '../../../core/keyboard/commands';
import { isCompositionPress } from '../../../core/keyboard/keyEvents';
import type { MessageKey } from '../../../i18n';
import { Icon, dialogStyles as frame, trapTab, useText } from '../../../ui';
import styles from './ShortcutReference.module.css';

export interface ShortcutReferenceProps {
  commands: readonly Command[];
  custom: CustomShortcuts;
  platform: KeyPlatform;
  // A serialised chord ("" unbinds), or undefined to go back to the default.
  onChange: (commandId: string, chord: string | undefined) => void;
  onClose: () => void;
}

interface Entry {
  id: string;
  titleKey: MessageKey;
  section: CommandSection;
  chord: Chord | undefined;
  rebindable: boolean;
  overridden: boolean;
}

export function ShortcutReference({ commands, custom, platform, onChange, onClose }: ShortcutReferenceProps) {
  const text = useText();
  const [query, setQuery] = useState('');
  const [recording, setRecording] = useState<string | undefined>(undefined);
  const [conflict, setConflict] = useState<string | undefined>(undefined);
  const dialogRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    dialogRef.current?.querySelector<HTMLElement>('input')?.focus();
  }, []);

  const entries: Entry[] = useMemo(
    () => [
      ...FIXED_COMMANDS.map((c) => ({ ...c, rebindable: false, overridden: false })),
      ...commands.map((c) => ({
        id: c.id,
        titleKey: c.titleKey,
        section: c.section,
        chord: effectiveChord(c.id, c.chord, custom),
        rebindable: true,
        overridden: Object.hasOwn(custom, c.id),
      })),
    ],
    [commands, custom],
  );

  const needle = query.trim().toLowerCase();
  const shown = entries.filter((e) => !needle || text(e.titleKey).toLowerCase().includes(needle));

  const stopRecording = () => {
    setRecording(undefined);
    setConflict(undefined);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (recording) {
      if (isCompositionPress(event)) return;
      event.preventDefault();
      event.stopPropagation();
      if (event.key === 'Escape') return stopRecording();
      if (event.key === 'Backspace' || event.key === 'Delete') {
        onChange(recording, '');
        return stopRecording();
      }
      if (isBareModifier(event.key)) return;
      const chord = chordFromEvent(event, platform);
      if (!chord) return;
      const clash = chordConflict(chord, recording, conflictBindings(custom));
      if (clash) {
        setConflict(clash);
        return;
      }
      onChange(recording, serializeChord(chord));
      return stopRecording();
    }
    if (event.key === 'Escape') {
      event.preventDefault();
      onClose();
      return;
    }
    trapTab(event, dialogRef.current);
  };

  // Listening on the window keeps Escape and recording working even when
  // focus has left the dialog (a removed reset button takes it along).
  const handler = useRef(onKeyDown);
  handler.current = onKeyDown;
  useEffect(() => {
    const listener = (event: KeyboardEvent) => handler.current(event);
    window.addEventListener('keydown', listener, true);
    return () => window.removeEventListener('keydown', listener, true);
  }, []);

  const chordText = (chord: Chord | undefined) => (chord ? formatChord(chord, platform) : text('cmd.unbound'));
  const conflictKey = conflict === undefined ? undefined : commandTitleKey(conflict);
  const conflictTitle = conflictKey ? text(conflictKey) : conflict;

  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: a press on the backdrop closes, as Escape does from the keyboard
    <div className={`${frame.overlay} ${styles.size}`} onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div
        ref={dialogRef}
        className={frame.dialog}
        role="dialog"
        aria-modal="true"
        aria-labelledby="ovra-shortcuts-title"
      >
        <div className={styles.head}>
          <h2 id="ovra-shortcuts-title" className={styles.title}>
            {text('cmd.shortcutsTitle')}
          </h2>
          <button type="button" className={styles.close} aria-label={text('cmd.close')} onClick={onClose}>
            <Icon name="close" size={20} />
          </button>
        </div>
        <div className={styles.searchRow}>
          <Icon name="search" size={18} className={styles.searchIcon} />
          <input
            className={styles.search}
            type="search"
            aria-label={text('cmd.shortcutsSearch')}
            placeholder={text('cmd.shortcutsSearch')}
            value={query}
            onFocus={stopRecording}
            onChange={(e) => setQuery(e.target.value)}
          />
        </div>
        <p className={styles.status} role="status" aria-live="polite">
          {recording
            ? conflict
              ? text('cmd.conflictWith', { title: conflictTitle ?? '' })
              : text('cmd.recordingHint')
            : ''}
        </p>
        <div className={styles.body}>
          {shown.length === 0 && <p className={styles.empty}>{text('cmd.noResults')}</p>}
          {COMMAND_SECTIONS.map((section) => {
            const rows = shown.filter((e) => e.section === section);
            if (rows.length === 0) return null;
            return (
              <section key={section} className={styles.section} aria-labelledby={`ovra-shortcuts-${section}`}>
                <h3 id={`ovra-shortcuts-${section}`} className={styles.sectionTitle}>
                  {text(COMMAND_SECTION_KEYS[section])}
                </h3>
                <ul className={styles.rows}>
                  {rows.map((entry) => {
                    const title = text(entry.titleKey);
                    const isRecording = recording === entry.id;
                    return (
                      <li key={entry.id} className={styles.row} data-command-id={entry.id}>
                        <span className={styles.rowTitle}>{title}</span>
                        {entry.overridden && !isRecording && (
                          <button type="button" className={styles.reset} onClick={() => onChange(entry.id, undefined)}>
                            {text('cmd.reset')}
                          </button>
                        )}
                        {entry.rebindable ? (
                          <button
                            type="button"
                            className={[
                              styles.chord,
                              isRecording && styles.recording,
                              !entry.chord && !isRecording && styles.unbound,
                            ]
                              .filter(Boolean)
                              .join(' ')}
                            aria-label={`${title}: ${chordText(entry.chord)} — ${text('cmd.rebind')}`}
                            aria-pressed={isRecording}
                            onClick={() => {
                              setConflict(undefined);
                              setRecording(entry.id);
                            }}
                          >
                            {isRecording ? text('cmd.recording') : chordText(entry.chord)}
                          </button>
                        ) : (
                          <kbd className={`${styles.chord} ${styles.fixed}`}>{chordText(entry.chord)}</kbd>
                        )}
                      </li>
                    );
                  })}
                </ul>
              </section>
            );
          })}
        </div>
      </div>
    </div>
  );
}
