import { useMemo, useState } from 'react';
import { Link } from 'react-router';
import {
  type BookRecord,
  HOME_ITEM_WIDTH,
  HOME_SHELVES,
  SAVED_COLUMNS_MIN_WIDTH,
  SHELF_ITEMS_MAX,
  type ShelfDefinition,
  matchesLanguages,
  progressPercent,
  shelfBooks,
  toggleHiddenShelf,
  visibleShelves,
} from '../../../core/library';
import { isModuleEnabled } from '../../../core/modules/modules';
import { bookPath, listenPath } from '../../../core/routes/paths';
import type { HomeSettings } from '../../../core/settings/libraryView';
import { AppShell } from '../../frame';
import { useModuleSettings } from '../../modules';
import { useSyncedSetting } from '../../settings';
import { Icon, useText } from '../../../ui';
import { removeBookFromLibrary } from '../controllers/libraryBooks';
import { notifyLibraryChange } from '../controllers/libraryChange';
import type { LibraryScreenDeps } from '../controllers/libraryScreenDeps';
import { useLibraryBooks } from '../controllers/useLibraryBooks';
import { useWindowWidth } from '../controllers/useWindowWidth';
import { BookCover } from './BookCover';
import { ConfirmDialog } from './ConfirmDialog';
import controls from './Controls.module.css';
import { HomeLayoutMenu } from './HomeLayoutMenu';
import { LanguageFilter } from './LanguageFilter';
import styles from './LibraryHomeScreen.module.css';
import { Popover } from './Popover';

const NO_READY = () => Promise.resolve();

/** A selected owned item: the shelf id, "::" and the item's id. */
const selectionKey = (shelf: string, item: string) => `${shelf}::${item}`;

// The library home: one shelf per kind of thing the user keeps.
export function LibraryHomeScreen({ deps }: { deps: LibraryScreenDeps }) {
  const text = useText();
  const { settings: modules } = useModuleSettings();
  const library = useLibraryBooks(deps.store);
  const [home, setHome] = useSyncedSetting('home', deps.settings ? { store: deps.settings, ready: NO_READY } : {});
  const [selection, setSelection] = useState<Set<string> | null>(null);
  const [confirming, setConfirming] = useState(false);
  const windowWidth = useWindowWidth();

  const isOn = (module: string) => isModuleEnabled(modules, module);
  const shelves = visibleShelves(home, isOn);
  const owned = useMemo(() => {
    const byShelf = new Map<string, BookRecord[]>();
    for (const shelf of HOME_SHELVES)
      byShelf.set(
        shelf.id,
        shelfBooks(shelf.id, library.books).filter((book) =>
          matchesLanguages(book.primaryLanguage, home.filterLanguages),
        ),
      );
    return byShelf;
  }, [library.books, home.filterLanguages]);
  const ownedShown = shelves.some((shelf) => (owned.get(shelf.id)?.length ?? 0) > 0);
  const update = (patch: Partial<HomeSettings>) => void setHome({ ...home, ...patch });

  const toggle = (key: string) =>
    setSelection((current) => {
      if (!current) return current;
      const next = new Set(current);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });

  const remove = async () => {
    setConfirming(false);
    for (const key of selection ?? []) {
      const hash = key.slice(key.indexOf('::') + 2);
      // One item that cannot be removed does not keep the others.
      await removeBookFromLibrary(deps.store, hash, {
        lists: deps.lists,
        removeFromSearchIndex: (book) => deps.searchStore.deleteBook(book),
      }).catch(() => undefined);
    }
    setSelection(new Set());
    notifyLibraryChange();
    library.reload();
  };

  const social = isOn('social');
  const headerLinks = social ? (
    <>
      <Link to="/clubs" className={controls.iconButton} aria-label={text('nav.social')}>
        <Icon name="usersLine" size={18} />
      </Link>
      <Link to="/chat" className={controls.iconButton} aria-label={text('chat.nav')}>
        <Icon name="chatBubble" size={18} />
      </Link>
    </>
  ) : undefined;

  return (
    <AppShell active="library" title={text('home.title')} width="wide" actions={headerLinks}>
      <div className={styles.page}>
        <div className={styles.toolbar}>
          <LanguageFilter selected={home.filterLanguages} onChange={(filterLanguages) => update({ filterLanguages })} />
          <div className={styles.toolbarActions}>
            <Link to="/search" className={controls.button}>
              <Icon name="textSearch" size={16} />
              {text('page.search')}
            </Link>
            <Popover
              label={text('home.filter.category')}
              marked={home.hiddenBlocks.length > 0}
              button={
                <>
                  <Icon name="list" size={16} />
                  <span>{text('home.filter.category')}</span>
                </>
              }
            >
              {() => (
                <ul className={styles.categoryList}>
                  {HOME_SHELVES.filter((shelf) => shelf.modules.some(isOn)).map((shelf) => (
                    <li key={shelf.id}>
                      <label className={styles.languageOption}>
                        <input
                          type="checkbox"
                          checked={!home.hiddenBlocks.includes(shelf.id)}
                          onChange={() => update({ hiddenBlocks: toggleHiddenShelf(home.hiddenBlocks, shelf.id) })}
                        />
                        <span>{text(shelf.labelKey)}</span>
                      </label>
                    </li>
                  ))}
                </ul>
              )}
            </Popover>
            <HomeLayoutMenu
              home={home}
              offered={(shelf) => shelf.modules.some(isOn)}
              onChange={(next) => void setHome(next)}
            />
            {selection ? (
              <button type="button" className={controls.primary} onClick={() => setSelection(null)}>
                {text('common.done')}
              </button>
            ) : (
              <button type="button" className={controls.button} onClick={() => setSelection(new Set())}>
                <Icon name="checkSquare" size={16} />
                {text('library.select')}
              </button>
            )}
          </div>
        </div>
        {selection && (
          <div className={styles.selectionBar} role="toolbar" aria-label={text('library.select')}>
            <span className={styles.grow}>{text('library.selected', { n: selection.size })}</span>
            <button
              type="button"
              className={controls.danger}
              disabled={selection.size === 0}
              onClick={() => setConfirming(true)}
            >
              {text('library.deleteCount', { n: selection.size })}
            </button>
          </div>
        )}
        {selection && !ownedShown && <p className={styles.nothing}>{text('home.noOwnedItems')}</p>}
        {shelves.map((shelf) => {
          const items = (owned.get(shelf.id) ?? []).slice(0, SHELF_ITEMS_MAX);
          if (selection && items.length === 0) return null;
          return (
            <Shelf
              key={shelf.id}
              deps={deps}
              shelf={shelf}
              items={items}
              home={home}
              windowWidth={windowWidth}
              selection={selection}
              onToggle={toggle}
            />
          );
        })}
      </div>
      {confirming && selection && (
        <ConfirmDialog
          title={text('home.deleteTitle')}
          message={text('home.deleteConfirm', { n: selection.size })}
          confirmLabel={text('common.delete')}
          onConfirm={() => void remove()}
          onCancel={() => setConfirming(false)}
        />
      )}
    </AppShell>
  );
}

interface ShelfProps {
  deps: LibraryScreenDeps;
  shelf: ShelfDefinition;
  items: BookRecord[];
  home: HomeSettings;
  windowWidth: number;
  selection: ReadonlySet<string> | null;
  onToggle: (key: string) => void;
}

function Shelf({ deps, shelf, items, home, windowWidth, selection, onToggle }: ShelfProps) {
  const text = useText();
  const width = HOME_ITEM_WIDTH[home.density];
  const titleId = `ovra-shelf-${shelf.id}`;
  const grid = home.shelfLayout === 'grid';
  const columns = grid && home.columns > 0 && windowWidth >= SAVED_COLUMNS_MIN_WIDTH ? home.columns : 0;
  const listStyle = grid
    ? { gridTemplateColumns: columns > 0 ? `repeat(${columns}, minmax(0, 1fr))` : `repeat(auto-fill, ${width}px)` }
    : { gridAutoColumns: `${width}px` };
  return (
    <section className={styles.shelf} aria-labelledby={titleId}>
      <header className={styles.shelfHeader}>
        <Icon name={shelf.icon} size={18} />
        <h2 id={titleId} className={styles.shelfTitle}>
          {text(shelf.labelKey)}
        </h2>
        {selection ? (
          <span className={styles.shelfCount}>{text('home.count', { n: items.length })}</span>
        ) : (
          <Link to={shelf.link} className={styles.viewAll}>
            {text('home.viewAll')}
          </Link>
        )}
      </header>
      {items.length === 0 ? (
        <Link to={shelf.link} className={styles.explore}>
          <Icon name="compass" size={18} />
          {text('home.explore')}
        </Link>
      ) : (
        <ul className={grid ? styles.itemsGrid : styles.itemsRow} style={listStyle}>
          {items.map((book) => {
            const key = selectionKey(shelf.id, book.hash);
            const percent = progressPercent(book.progress);
            const body = (
              <>
                <span className={styles.cover}>
                  <BookCover store={deps.store} book={book} fit={home.coverFit} />
                  {percent !== undefined && percent > 0 && (
                    <span className={styles.badge}>{text('library.progress', { percent })}</span>
                  )}
                  {selection && (
                    <span className={styles.check} data-checked={selection.has(key) || undefined}>
                      {selection.has(key) && <Icon name="check" size={14} />}
                    </span>
                  )}
                </span>
                <span className={styles.itemTitle} dir="auto">
                  {book.title}
                </span>
              </>
            );
            return (
              <li key={book.hash}>
                {selection ? (
                  <button
                    type="button"
                    className={styles.item}
                    aria-pressed={selection.has(key)}
                    onClick={() => onToggle(key)}
                  >
                    {body}
                  </button>
                ) : (
                  <Link
                    to={book.format === 'AUDIO' ? listenPath(book.hash) : bookPath(book.hash)}
                    className={styles.item}
                  >
                    {body}
                  </Link>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
