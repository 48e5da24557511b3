// The reader settings panel: a side sheet of tabs over the book, or, while
// searching, every matching row of every tab. Focus stays inside while it is
// open and goes back where it was when it closes.
import { useEffect, useId, useRef, useState } from 'react';
import { useSyncedSetting } from '../../../settings';
import { Icon, trapTab, useText } from '../../../../ui';
import type { ReaderSettingsPanelProps } from './panelProps';
import type { PanelContext, PanelRow } from './panelRows';
import styles from './ReaderSettingsPanel.module.css';
import { READER_SETTINGS_TABS } from './settingsTabs';

export type { ReaderSettingsPanelProps } from './panelProps';

export function ReaderSettingsPanel(props: ReaderSettingsPanelProps) {
  if (!props.open) return null;
  return <OpenPanel {...props} />;
}

function OpenPanel(props: ReaderSettingsPanelProps) {
  const text = useText();
  const [tts, setTts] = useSyncedSetting('tts');
  const ctx: PanelContext = { props, settings: props.settings, text, tts, setTts: (next) => void setTts(next) };
  const tabs = READER_SETTINGS_TABS.filter((tab) => tab.available?.(ctx) ?? true);
  const [active, setActive] = useState(tabs[0]?.id ?? 'font');
  const [query, setQuery] = useState<string | null>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const panel = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const { onClose } = props;

  useEffect(() => {
    const returnTo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    panel.current?.focus();
    return () => returnTo?.focus();
  }, []);

  const shown = (row: PanelRow) => row.visible?.(ctx) ?? true;
  const needle = query?.trim().toLocaleLowerCase() ?? '';
  const matches = needle
    ? tabs.flatMap((tab) =>
        tab.rows.filter(
          (row) => row.labelKey !== undefined && shown(row) && text(row.labelKey).toLocaleLowerCase().includes(needle),
        ),
      )
    : null;

  const current = tabs.find((tab) => tab.id === active) ?? tabs[0];

  return (
    <div className={styles.backdrop} onPointerDown={(event) => event.target === event.currentTarget && onClose()}>
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        className={styles.panel}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            if (menuOpen) setMenuOpen(false);
            else onClose();
            return;
          }
          // Keys for the panel never reach the page behind it.
          event.stopPropagation();
          trapTab(event, panel.current);
        }}
      >
        <header className={styles.header}>
          {query === null ? (
            <h2 id={titleId} className={styles.title}>
              {text('readerSettings.title')}
            </h2>
          ) : (
            <>
              <h2 id={titleId} className={styles.visuallyHidden}>
                {text('readerSettings.title')}
              </h2>
              <input
                type="search"
                className={styles.searchInput}
                aria-label={text('readerSettings.search')}
                placeholder={text('readerSettings.search')}
                value={query}
                // biome-ignore lint/a11y/noAutofocus: the field opens because the reader asked to search
                autoFocus
                onChange={(event) => setQuery(event.currentTarget.value)}
                onKeyDown={(event) => {
                  if (event.key === 'Escape' && query !== '') {
                    event.stopPropagation();
                    setQuery(null);
                  }
                }}
              />
            </>
          )}
          <button
            type="button"
            className={styles.iconButton}
            aria-label={text('readerSettings.search')}
            aria-pressed={query !== null}
            onClick={() => setQuery((q) => (q === null ? '' : null))}
          >
            <Icon name="search" size={18} />
          </button>
          <div className={styles.menuAnchor}>
            <button
              type="button"
              className={styles.iconButton}
              aria-label={text('readerSettings.more')}
              aria-haspopup="menu"
              aria-expanded={menuOpen}
              onClick={() => setMenuOpen((open) => !open)}
            >
              <Icon name="more" size={18} />
            </button>
            {menuOpen && (
              <div role="menu" className={styles.menu}>
                <button
                  type="button"
                  role="menuitem"
                  className={styles.menuItem}
                  onClick={() => {
                    setMenuOpen(false);
                    props.onReset();
                  }}
                >
                  {text('readerSettings.reset')}
                </button>
              </div>
            )}
          </div>
          <button type="button" className={styles.iconButton} aria-label={text('common.close')} onClick={onClose}>
            <Icon name="close" size={18} />
          </button>
        </header>

        {matches === null && current ? (
          <>
            <div role="tablist" aria-label={text('readerSettings.tabs')} className={styles.tabs}>
              {tabs.map((tab) => {
                const selected = tab.id === current.id;
                return (
                  <button
                    key={tab.id}
                    type="button"
                    role="tab"
                    id={`reader-settings-tab-${tab.id}`}
                    aria-selected={selected}
                    aria-controls="reader-settings-tabpanel"
                    aria-label={text(tab.labelKey)}
                    title={text(tab.labelKey)}
                    tabIndex={selected ? 0 : -1}
                    className={styles.tab}
                    onClick={() => setActive(tab.id)}
                    onKeyDown={(event) => {
                      const step = { ArrowRight: 1, ArrowLeft: -1, ArrowDown: 1, ArrowUp: -1 }[event.key];
                      if (step === undefined) return;
                      event.preventDefault();
                      // Arrows follow the reading direction of the interface.
                      const rtl = getComputedStyle(event.currentTarget).direction === 'rtl';
                      const horizontal = event.key === 'ArrowLeft' || event.key === 'ArrowRight';
                      const delta = rtl && horizontal ? -step : step;
                      const index = tabs.indexOf(tab);
                      const next = tabs[(index + delta + tabs.length) % tabs.length];
                      if (!next) return;
                      setActive(next.id);
                      document.getElementById(`reader-settings-tab-${next.id}`)?.focus();
                    }}
                  >
                    <Icon name={tab.icon} size={18} />
                    {selected && <span className={styles.tabLabel}>{text(tab.labelKey)}</span>}
                  </button>
                );
              })}
            </div>
            <div
              id="reader-settings-tabpanel"
              role="tabpanel"
              aria-labelledby={`reader-settings-tab-${current.id}`}
              className={styles.body}
            >
              {current.rows.filter(shown).map((row) => (
                <div key={row.id}>{row.render(ctx)}</div>
              ))}
            </div>
          </>
        ) : (
          <div className={styles.body}>
            {matches?.length ? (
              matches.map((row) => <div key={row.id}>{row.render(ctx)}</div>)
            ) : (
              <p className={styles.empty}>{text('readerSettings.noMatches')}</p>
            )}
          </div>
        )}
      </div>
    </div>
  );
}
