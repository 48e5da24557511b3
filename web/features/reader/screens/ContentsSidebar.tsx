// The book's table of contents beside the page, or floating over it in a
// narrow window. Labels come from the book and are shown as text.
import { useEffect, useRef } from 'react';
import type { TocEntry } from '../../../core/reader/tocEntries';
import { Icon, useText } from '../../../ui';
import styles from './ContentsSidebar.module.css';
import { CONTENTS_ID } from './ReaderToolbar';

export interface ContentsSidebarProps {
  entries: readonly TocEntry[];
  current: TocEntry | undefined;
  /** Floats over the page with a backdrop, as in a narrow window. */
  floating: boolean;
  onChoose(href: string): void;
  onClose(): void;
}

export function ContentsSidebar({ entries, current, floating, onChoose, onClose }: ContentsSidebarProps) {
  const text = useText();
  const currentItem = useRef<HTMLLIElement>(null);
  const currentId = current?.id;

  useEffect(() => {
    if (currentId !== undefined) currentItem.current?.scrollIntoView?.({ block: 'nearest' });
  }, [currentId]);

  useEffect(() => {
    if (!floating) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [floating, onClose]);

  return (
    <>
      {floating && (
        <button type="button" className={styles.backdrop} aria-label={text('reader.closeContents')} onClick={onClose} />
      )}
      <nav
        id={CONTENTS_ID}
        className={`${styles.sidebar} ${floating ? styles.floating : ''}`}
        aria-label={text('reader.contents')}
      >
        <div className={styles.header}>
          <h2 className={styles.heading}>{text('reader.contents')}</h2>
          {floating && (
            <button type="button" className={styles.close} aria-label={text('reader.closeContents')} onClick={onClose}>
              <Icon name="close" size={18} />
            </button>
          )}
        </div>
        {entries.length === 0 ? (
          <p className={styles.empty}>{text('reader.noContents')}</p>
        ) : (
          <ol className={styles.list}>
            {entries.map((entry) => {
              const isCurrent = entry.id === currentId;
              return (
                <li
                  key={entry.id}
                  ref={isCurrent ? currentItem : undefined}
                  style={{ paddingInlineStart: `${entry.depth * 0.875}rem` }}
                >
                  {entry.href ? (
                    <button
                      type="button"
                      className={`${styles.entry} ${isCurrent ? styles.current : ''}`}
                      aria-current={isCurrent ? 'location' : undefined}
                      onClick={() => onChoose(entry.href)}
                    >
                      <bdi>{entry.label}</bdi>
                    </button>
                  ) : (
                    <span
                      className={`${styles.entry} ${styles.inert}`}
                      aria-current={isCurrent ? 'location' : undefined}
                    >
                      <bdi>{entry.label}</bdi>
                    </span>
                  )}
                </li>
              );
            })}
          </ol>
        )}
      </nav>
    </>
  );
}
