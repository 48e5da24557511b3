import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { groupCommandsForPalette, type Command } from '../../../core/keyboard/commands';
import { fuzzyFilter, markedRuns } from '../../../core/keyboard/fuzzy';
import { Icon, dialogStyles as frame, useText } from '../../../ui';
import styles from './CommandPalette.module.css';

export interface CommandPaletteProps {
  commands: readonly Command[];
  activeHref: string | undefined;
  onRun: (command: Command) => void;
  onClose: () => void;
}

interface Row {
  command: Command;
  title: string;
  positions: number[];
}

function emphasise(title: string, positions: readonly number[]): ReactNode {
  if (positions.length === 0) return title;
  // biome-ignore lint/suspicious/noArrayIndexKey: runs are recomputed whole for each title, so a run is its position
  return markedRuns(title, positions).map((run, i) => (run.marked ? <mark key={i}>{run.text}</mark> : run.text));
}

export function CommandPalette({ commands, activeHref, onRun, onClose }: CommandPaletteProps) {
  const text = useText();
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);

  useEffect(() => inputRef.current?.focus(), []);

  const grouped = query.trim() === '';
  const groups = useMemo(() => groupCommandsForPalette(commands), [commands]);
  const rows: Row[] = useMemo(() => {
    if (grouped) {
      return groups.flatMap((g) =>
        g.commands.map((command) => ({ command, title: text(command.titleKey), positions: [] })),
      );
    }
    const titled = commands.map((command) => ({ command, title: text(command.titleKey) }));
    return fuzzyFilter(query, titled, (r) => r.title).map(({ item, match }) => ({
      ...item,
      positions: match.positions,
    }));
  }, [grouped, groups, commands, query, text]);

  const current = Math.min(selected, Math.max(rows.length - 1, 0));

  // biome-ignore lint/correctness/useExhaustiveDependencies: the selected row moves when either changes
  useEffect(() => {
    listRef.current?.querySelector('[aria-selected="true"]')?.scrollIntoView({ block: 'nearest' });
  }, [current, rows]);

  const run = (row: Row | undefined) => {
    if (!row) return;
    onClose();
    onRun(row.command);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const native = event.nativeEvent;
    if (native.isComposing || native.keyCode === 229) return;
    // Meta or Control, whatever the platform, so the chord that opened it closes it.
    if (event.key.toLowerCase() === 'p' && event.shiftKey && (event.metaKey || event.ctrlKey)) {
      event.preventDefault();
      onClose();
      return;
    }
    switch (event.key) {
      case 'ArrowDown':
        event.preventDefault();
        if (rows.length) setSelected((current + 1) % rows.length);
        break;
      case 'ArrowUp':
        event.preventDefault();
        if (rows.length) setSelected((current - 1 + rows.length) % rows.length);
        break;
      case 'Enter':
        event.preventDefault();
        run(rows[current]);
        break;
      case 'Escape':
        event.preventDefault();
        onClose();
        break;
      case 'Tab':
        event.preventDefault();
        break;
    }
  };

  const renderRow = (row: Row, index: number) => (
    // biome-ignore lint/a11y/useFocusableInteractive: focus stays in the search field, which points at the selected option
    <div
      key={row.command.id}
      id={`ovra-cmd-${index}`}
      role="option"
      aria-selected={index === current}
      data-command-id={row.command.id}
      className={styles.row}
      data-active-destination={row.command.href !== undefined && row.command.href === activeHref ? '' : undefined}
      onMouseMove={() => index !== current && setSelected(index)}
      onMouseDown={(e) => {
        e.preventDefault();
        run(row);
      }}
    >
      {row.command.icon && <Icon name={row.command.icon} size={18} className={styles.rowIcon} />}
      <span className={styles.rowTitle}>{emphasise(row.title, row.positions)}</span>
    </div>
  );

  let index = 0;
  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: a press on the backdrop closes, as Escape does from the keyboard
    <div className={`${frame.overlay} ${styles.size}`} onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div
        className={frame.dialog}
        role="dialog"
        aria-modal="true"
        aria-label={text('cmd.commandPalette')}
        onKeyDown={onKeyDown}
      >
        <div className={styles.searchRow}>
          <Icon name="search" size={20} className={styles.searchIcon} />
          <input
            ref={inputRef}
            className={styles.input}
            type="text"
            role="combobox"
            aria-expanded="true"
            aria-controls="ovra-palette-list"
            aria-activedescendant={rows.length ? `ovra-cmd-${current}` : undefined}
            aria-autocomplete="list"
            placeholder={text('cmd.placeholder')}
            value={query}
            spellCheck={false}
            autoComplete="off"
            onChange={(e) => {
              setQuery(e.target.value);
              setSelected(0);
            }}
          />
        </div>
        <div
          ref={listRef}
          id="ovra-palette-list"
          role="listbox"
          aria-label={text('cmd.paletteLabel')}
          className={styles.list}
        >
          {rows.length === 0 && <p className={styles.empty}>{text('cmd.noResults')}</p>}
          {grouped ? (
            <div className={styles.groups}>
              {groups.map((group) => (
                <div
                  key={group.key}
                  role="group"
                  aria-labelledby={`ovra-group-${group.key}`}
                  className={
                    group.key === 'cmd.section.settings' || group.key === 'cmd.section.reading'
                      ? `${styles.group} ${styles.span}`
                      : styles.group
                  }
                  data-group={group.key}
                >
                  <div id={`ovra-group-${group.key}`} className={styles.groupTitle}>
                    {text(group.key)}
                  </div>
                  <div className={group.key === 'cmd.section.settings' ? styles.twoColumns : undefined}>
                    {group.commands.map(() => {
                      const row = rows[index];
                      return row ? renderRow(row, index++) : null;
                    })}
                  </div>
                </div>
              ))}
            </div>
          ) : (
            rows.map(renderRow)
          )}
        </div>
      </div>
    </div>
  );
}
