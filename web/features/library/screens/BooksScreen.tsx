import { useCallback, useMemo, useState } from 'react';
import { Link } from 'react-router';
import {
  type BookFilters,
  type BookType,
  NO_BOOK_FILTERS,
  STATUS_FILTERS,
  continueRow,
  filterBooks,
  gridColumns,
  groupBooks,
  presentBookTypes,
  progressPercent,
  sortBooks,
} from '../../../core/library';
import { openBookPath } from '../../../core/routes/paths';
import type { LibraryViewSettings } from '../../../core/settings/libraryView';
import { AppShell } from '../../frame';
import { useSyncedSetting } from '../../settings';
import { Icon, useText } from '../../../ui';
import type { LibraryScreenDeps } from '../controllers/libraryScreenDeps';
import { useImportFiles } from '../controllers/useImportFiles';
import { useLibraryBooks } from '../controllers/useLibraryBooks';
import { useWindowWidth } from '../controllers/useWindowWidth';
import { BookCover } from './BookCover';
import { BookGrid, type ShownGroup } from './BookGrid';
import styles from './BooksScreen.module.css';
import controls from './Controls.module.css';
import { ImportDropZone, ImportMenu, ImportStatus } from './ImportControls';
import { SelectionBar } from './SelectionBar';
import { ViewMenu } from './ViewMenu';

const NO_READY = () => Promise.resolve();

/** Book text set inside an interface sentence keeps its own direction (first-strong isolate). */
const isolated = (text: string) => `\u2068${text}\u2069`;

// Every book of the library with its filters, layouts and bulk removal.
export function BooksScreen({ deps }: { deps: LibraryScreenDeps }) {
  const text = useText();
  const { store, lists } = deps;
  const library = useLibraryBooks(store, { withPairs: true });
  const [view, setView] = useSyncedSetting(
    'libraryView',
    deps.settings ? { store: deps.settings, ready: NO_READY } : {},
  );
  const [filters, setFilters] = useState<BookFilters>(NO_BOOK_FILTERS);
  const [collectionId, setCollectionId] = useState<string | null>(null);
  const [selection, setSelection] = useState<Set<string> | null>(null);
  const windowWidth = useWindowWidth();
  const knownHashes = useCallback(() => new Set(library.books.map((book) => book.hash)), [library.books]);
  const importer = useImportFiles(deps.importFile, knownHashes);

  // Collections live in Web Storage and change with the library.
  // biome-ignore lint/correctness/useExhaustiveDependencies: re-read whenever the books are reloaded
  const collections = useMemo(() => lists.loadCollections(), [lists, library.books]);
  const types = useMemo(() => presentBookTypes(library.books), [library.books]);
  const collection = collections.find((entry) => entry.id === collectionId);
  const filtered = useMemo(() => {
    const effective: BookFilters = {
      ...filters,
      type: types.length >= 2 ? filters.type : null,
      collection: collection ? new Set(collection.bookHashes) : null,
    };
    return filterBooks(library.books, effective);
  }, [library.books, filters, types, collection]);
  const groups = useMemo(() => shownGroups(filtered, view, text), [filtered, view, text]);
  const reading = useMemo(() => continueRow(sortBooks(filtered, view.sortKey, view.sortOrder)), [filtered, view]);
  const hasSeries = library.books.some((book) => Boolean(book.groupName?.trim()));
  const columns = gridColumns(view.columns, windowWidth);

  const toggle = useCallback((hash: string) => {
    setSelection((current) => {
      if (!current) return current;
      const next = new Set(current);
      if (next.has(hash)) next.delete(hash);
      else next.add(hash);
      return next;
    });
  }, []);

  const empty = library.loaded && !library.error && library.books.length === 0;

  return (
    <AppShell active="library" title={text('library.allBooks')} back="/library" width="wide">
      <ImportDropZone onFiles={importer.start}>
        <div className={styles.page}>
          {library.error && (
            <p className={`${controls.notice} ${controls.noticeError}`} role="alert">
              {text('library.loadError', { message: library.error })}
            </p>
          )}
          <ImportStatus state={importer} />
          {empty ? (
            <div className={styles.empty}>
              <Icon name="bookOpen" size={40} />
              <h2>{text('library.empty.title')}</h2>
              <p>{text('library.empty.subtitle')}</p>
              <div className={styles.emptyActions}>
                {deps.importFile && <ImportMenu onFiles={importer.start} />}
                <Link to="/opds" className={controls.button}>
                  {text('library.browse')}
                </Link>
              </div>
            </div>
          ) : (
            <>
              <div className={styles.toolbar}>
                <input
                  type="search"
                  className={`${controls.field} ${styles.search}`}
                  placeholder={text('library.search')}
                  aria-label={text('library.search')}
                  value={filters.text}
                  onChange={(event) => setFilters({ ...filters, text: event.target.value })}
                />
                <div className={styles.toolbarActions}>
                  <ViewMenu view={view} hasSeries={hasSeries} onChange={(next) => void setView(next)} />
                  {!selection && (
                    <button type="button" className={controls.button} onClick={() => setSelection(new Set())}>
                      <Icon name="checkSquare" size={16} />
                      {text('library.select')}
                    </button>
                  )}
                  {deps.importFile && !selection && <ImportMenu onFiles={importer.start} />}
                </div>
              </div>
              <div className={styles.filters}>
                <div className={controls.chips} role="group" aria-label={text('library.filter.status')}>
                  {STATUS_FILTERS.map((status) => (
                    <button
                      key={status}
                      type="button"
                      className={controls.chip}
                      aria-pressed={filters.status === status}
                      onClick={() => setFilters({ ...filters, status })}
                    >
                      {text(`library.filter.${status}`)}
                    </button>
                  ))}
                </div>
                {types.length >= 2 && (
                  <div className={controls.chips} role="group" aria-label={text('library.type.label')}>
                    {[null, ...types].map((type: BookType | null) => (
                      <button
                        key={type ?? 'all'}
                        type="button"
                        className={controls.chip}
                        aria-pressed={filters.type === type}
                        onClick={() => setFilters({ ...filters, type })}
                      >
                        {text(type ? `library.type.${type}` : 'library.type.all')}
                      </button>
                    ))}
                  </div>
                )}
                {collections.length > 0 && (
                  <div className={controls.chips} role="group" aria-label={text('collections.label')}>
                    <button
                      type="button"
                      className={controls.chip}
                      aria-pressed={collection === undefined}
                      onClick={() => setCollectionId(null)}
                    >
                      {text('collections.all')}
                    </button>
                    {collections.map((entry) => (
                      <button
                        key={entry.id}
                        type="button"
                        className={controls.chip}
                        aria-pressed={collection?.id === entry.id}
                        onClick={() => setCollectionId(entry.id)}
                      >
                        {entry.name}
                      </button>
                    ))}
                  </div>
                )}
              </div>
              {selection && (
                <SelectionBar
                  store={store}
                  lists={lists}
                  removeFromSearchIndex={(hash) => deps.searchStore.deleteBook(hash)}
                  visible={filtered}
                  selection={selection}
                  onSelect={setSelection}
                  onDone={() => setSelection(null)}
                  onRemoved={library.reload}
                />
              )}
              {!selection && reading.length > 0 && (
                <section className={styles.continue} aria-labelledby="ovra-continue">
                  <h2 id="ovra-continue" className={styles.sectionTitle}>
                    {text('library.continue')}
                  </h2>
                  <ul className={styles.continueRow}>
                    {reading.map((book) => {
                      const percent = progressPercent(book.progress) ?? 0;
                      return (
                        <li key={book.hash}>
                          <Link to={openBookPath(book)} className={styles.continueItem}>
                            <span className={styles.continueCover}>
                              <BookCover store={store} book={book} fit="crop" small />
                            </span>
                            <span className={styles.continueText}>
                              <span className={styles.continueTitle}>
                                {text('library.continueItem', { percent, title: isolated(book.title) })}
                              </span>
                              <span className={controls.progress}>
                                <span
                                  className={controls.progressFill}
                                  style={{ width: `${percent}%`, display: 'block' }}
                                />
                              </span>
                            </span>
                          </Link>
                        </li>
                      );
                    })}
                  </ul>
                </section>
              )}
              <h2 className={styles.count} aria-live="polite">
                {filtered.length > 0
                  ? text('library.count', { n: filtered.length })
                  : library.loaded
                    ? text('librarySearch.noResults')
                    : text('common.loading')}
              </h2>
              <BookGrid
                store={store}
                groups={groups}
                viewMode={view.viewMode}
                columns={columns}
                coverFit={view.coverFit}
                paired={library.paired}
                selection={selection}
                onToggle={toggle}
              />
            </>
          )}
        </div>
      </ImportDropZone>
    </AppShell>
  );
}

function shownGroups(
  books: Parameters<typeof sortBooks>[0],
  view: LibraryViewSettings,
  text: ReturnType<typeof useText>,
): ShownGroup[] {
  const sorted = sortBooks(books, view.sortKey, view.sortOrder);
  if (view.groupBy === 'none') return [{ key: 'all', books: sorted }];
  return groupBooks(sorted, view.groupBy).map((group) => {
    let label = group.label;
    if (view.groupBy === 'status') label = text(`library.filter.${group.key as 'reading' | 'finished' | 'unread'}`);
    else if (!label) label = text('libraryView.group.unknown');
    return { key: group.key, heading: { label, count: group.books.length }, books: group.books };
  });
}
