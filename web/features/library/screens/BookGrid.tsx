import { useCallback, useMemo, useRef } from 'react';
import { Link } from 'react-router';
import { type BookRecord, progressPercent } from '../../../core/library';
import { bookPath } from '../../../core/routes/paths';
import type { CoverFit, LibraryViewMode } from '../../../core/settings/libraryView';
import { Icon, useText } from '../../../ui';
import { useWindowedRows } from '../controllers/useWindowedRows';
import type { LibraryStore } from '../stores/libraryStore';
import { BookCover } from './BookCover';
import styles from './BookGrid.module.css';

export interface ShownGroup {
  key: string;
  /** The heading; absent when the list is not grouped. */
  heading?: { label: string; count: number };
  books: BookRecord[];
}

type Row =
  { kind: 'heading'; key: string; label: string; count: number } | { kind: 'books'; key: string; books: BookRecord[] };

export interface BookGridProps {
  store: Pick<LibraryStore, 'getBookCover'>;
  groups: readonly ShownGroup[];
  viewMode: LibraryViewMode;
  columns: number;
  coverFit: CoverFit;
  paired: ReadonlySet<string>;
  /** In selection mode a tap toggles the book instead of opening it. */
  selection: ReadonlySet<string> | null;
  onToggle: (hash: string) => void;
}

const GAP_PX = 12;
const CAPTION_PX = 48;
const LIST_ROW_PX = 72;
const HEADING_PX = 44;

function toRows(groups: readonly ShownGroup[], perRow: number): Row[] {
  const rows: Row[] = [];
  for (const group of groups) {
    if (group.heading) rows.push({ kind: 'heading', key: `h:${group.key}`, ...group.heading });
    for (let i = 0; i < group.books.length; i += perRow)
      rows.push({ kind: 'books', key: `${group.key}:${i}`, books: group.books.slice(i, i + perRow) });
  }
  return rows;
}

// The books in a grid of covers or a list of rows. Only the rows near the
// window are in the document, so a library of thousands renders a screenful.
export function BookGrid({ store, groups, viewMode, columns, coverFit, paired, selection, onToggle }: BookGridProps) {
  const container = useRef<HTMLDivElement>(null);
  const perRow = viewMode === 'grid' ? Math.max(1, columns) : 1;
  const rows = useMemo(() => toRows(groups, perRow), [groups, perRow]);
  const heightsFor = useCallback(
    (width: number) => {
      const cardWidth = (width - GAP_PX * (perRow - 1)) / perRow;
      const bookRow = viewMode === 'grid' ? Math.ceil(cardWidth * 1.5) + CAPTION_PX + GAP_PX : LIST_ROW_PX;
      return rows.map((row) => (row.kind === 'heading' ? HEADING_PX : bookRow));
    },
    [rows, perRow, viewMode],
  );
  const { layout, range } = useWindowedRows(container, heightsFor);
  const shown = rows.slice(range.first, range.end);

  return (
    <div ref={container} className={styles.viewport} style={{ height: layout.total }}>
      {shown.map((row, index) => {
        const at = range.first + index;
        const style = { transform: `translateY(${layout.offsets[at] ?? 0}px)` };
        if (row.kind === 'heading')
          return (
            <h2 key={row.key} className={styles.heading} style={style}>
              <span className={styles.headingLabel}>{row.label}</span>
              <span className={styles.headingCount}>{row.count}</span>
            </h2>
          );
        return (
          <ul
            key={row.key}
            className={viewMode === 'grid' ? styles.gridRow : styles.listRow}
            style={{
              ...style,
              gridTemplateColumns: viewMode === 'grid' ? `repeat(${perRow}, minmax(0, 1fr))` : undefined,
            }}
          >
            {row.books.map((book) => (
              <li key={book.hash} className={styles.item}>
                <BookTile
                  store={store}
                  book={book}
                  viewMode={viewMode}
                  coverFit={coverFit}
                  paired={paired.has(book.hash)}
                  selected={selection ? selection.has(book.hash) : null}
                  onToggle={onToggle}
                />
              </li>
            ))}
          </ul>
        );
      })}
    </div>
  );
}

interface BookTileProps {
  store: Pick<LibraryStore, 'getBookCover'>;
  book: BookRecord;
  viewMode: LibraryViewMode;
  coverFit: CoverFit;
  paired: boolean;
  /** `null` outside selection mode. */
  selected: boolean | null;
  onToggle: (hash: string) => void;
}

function BookTile({ store, book, viewMode, coverFit, paired, selected, onToggle }: BookTileProps) {
  const text = useText();
  const percent = progressPercent(book.progress);
  const audio = book.format === 'AUDIO';
  const body =
    viewMode === 'grid' ? (
      <>
        <span className={styles.coverBox}>
          <BookCover store={store} book={book} fit={coverFit} />
          <span className={styles.marks}>
            {audio && (
              <span className={styles.mark} title={text('library.audioMark')}>
                <Icon name="headphonesLine" size={14} />
                <span className="visually-hidden">{text('library.audioMark')}</span>
              </span>
            )}
            {paired && (
              <span className={styles.mark} title={text('library.pairedMark')}>
                <Icon name="columns" size={14} />
                <span className="visually-hidden">{text('library.pairedMark')}</span>
              </span>
            )}
          </span>
          {selected !== null && (
            <span className={styles.check} data-checked={selected || undefined}>
              {selected && <Icon name="check" size={16} />}
            </span>
          )}
        </span>
        <span className={styles.caption}>
          <span className={styles.title} dir="auto">
            {book.title}
          </span>
          {book.author && (
            <span className={styles.author} dir="auto">
              {book.author}
            </span>
          )}
        </span>
      </>
    ) : (
      <>
        {selected !== null && (
          <span className={styles.check} data-inline data-checked={selected || undefined}>
            {selected && <Icon name="check" size={16} />}
          </span>
        )}
        <span className={styles.smallCover}>
          <BookCover store={store} book={book} fit="crop" small />
        </span>
        <span className={styles.listText}>
          <span className={styles.title} dir="auto">
            {book.title}
          </span>
          {book.author && (
            <span className={styles.author} dir="auto">
              {book.author}
            </span>
          )}
        </span>
        {audio && (
          <span className={styles.listMark} title={text('library.audioMark')}>
            <Icon name="headphonesLine" size={16} />
            <span className="visually-hidden">{text('library.audioMark')}</span>
          </span>
        )}
        {percent !== undefined && <span className={styles.percent}>{text('library.progress', { percent })}</span>}
      </>
    );
  const className = viewMode === 'grid' ? styles.card : styles.line;
  if (selected !== null)
    return (
      <button type="button" className={className} aria-pressed={selected} onClick={() => onToggle(book.hash)}>
        {body}
      </button>
    );
  return (
    <Link to={bookPath(book.hash)} className={className}>
      {body}
    </Link>
  );
}
