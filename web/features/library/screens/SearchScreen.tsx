import { useMemo, useState } from 'react';
import { Link } from 'react-router';
import { isFixedLayout } from '../../../core/bookImport/formats';
import type { BookRecord } from '../../../core/library';
import {
  type BookHits,
  type LibrarySearchResult,
  type SearchHit,
  bookHitList,
  hitExcerpt,
} from '../../../core/librarySearch';
import { readerPath } from '../../../core/routes/paths';
import { LIBRARY_SEARCH_SORTS } from '../../../core/settings/schema';
import { AppShell } from '../../frame';
import { useSyncedSetting } from '../../settings';
import { Icon, useText } from '../../../ui';
import type { LibraryScreenDeps } from '../controllers/libraryScreenDeps';
import { useLibrarySearch } from '../controllers/useLibrarySearch';
import controls from './Controls.module.css';
import styles from './SearchScreen.module.css';

/** Hits a book shows before its toggle. */
export const HITS_SHOWN = 4;

const NO_READY = () => Promise.resolve();

// Full-text search over every indexed book, hits grouped by book.
export function SearchScreen({ deps, debounceMs }: { deps: LibraryScreenDeps; debounceMs?: number }) {
  const text = useText();
  const [sort, setSort] = useSyncedSetting(
    'librarySearchSort',
    deps.settings ? { store: deps.settings, ready: NO_READY } : {},
  );
  const [query, setQuery] = useState('');
  const [scope, setScope] = useState<ReadonlySet<string>>(new Set());
  const search = useLibrarySearch({
    store: deps.store,
    searchStore: deps.searchStore,
    query,
    scope,
    sort,
    ...(debounceMs === undefined ? {} : { debounceMs }),
  });
  const byHash = useMemo(() => new Map(search.books.map((book) => [book.hash, book])), [search.books]);
  const indexedBooks = useMemo(
    () =>
      search.meta
        .filter((meta) => meta.status === 'indexed')
        .map((meta) => ({ hash: meta.bookHash, title: bookTitle(byHash.get(meta.bookHash), meta.bookHash) }))
        .sort((a, b) => a.title.localeCompare(b.title)),
    [search.meta, byHash],
  );
  const withMeta = new Set(search.meta.map((meta) => meta.bookHash));
  const missing = search.books.some((book) => !isFixedLayout(book.format) && !withMeta.has(book.hash));
  const toggleScope = (hash: string) => {
    const next = new Set(scope);
    if (next.has(hash)) next.delete(hash);
    else next.add(hash);
    setScope(next);
  };

  return (
    <AppShell active="library" title={text('page.search')} width="default">
      <div className={styles.page}>
        <input
          type="search"
          className={`${controls.field} ${styles.query}`}
          placeholder={text('librarySearch.placeholder')}
          aria-label={text('librarySearch.placeholder')}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
        <div className={styles.status}>
          <span role="status">
            {search.building
              ? text('librarySearch.indexing', { done: search.building.done, total: search.building.total })
              : search.loaded
                ? text('librarySearch.coverage', { indexed: search.meta.length, total: search.books.length })
                : text('common.loading')}
          </span>
          {!search.building && search.loaded && missing && (
            <button type="button" className={controls.button} onClick={search.build}>
              {text('librarySearch.build')}
            </button>
          )}
          {!search.building && search.meta.length > 0 && (
            <button type="button" className={controls.button} onClick={search.clear}>
              {text('librarySearch.clear')}
            </button>
          )}
          <label className={styles.sort}>
            <span>{text('librarySearch.order')}</span>
            <select
              className={controls.select}
              value={sort}
              onChange={(event) => void setSort(event.target.value as typeof sort)}
            >
              {LIBRARY_SEARCH_SORTS.map((mode) => (
                <option key={mode} value={mode}>
                  {text(`librarySearch.sort.${mode}`)}
                </option>
              ))}
            </select>
          </label>
        </div>
        {search.unavailable && (
          <p className={`${controls.notice} ${controls.noticeError}`}>{text('librarySearch.unavailable')}</p>
        )}
        {indexedBooks.length > 1 && (
          <div className={controls.chips} role="group" aria-label={text('librarySearch.scope')}>
            <button
              type="button"
              className={controls.chip}
              aria-pressed={scope.size === 0}
              onClick={() => setScope(new Set())}
            >
              {text('librarySearch.scopeAll')}
            </button>
            {indexedBooks.map((book) => (
              <button
                key={book.hash}
                type="button"
                className={controls.chip}
                aria-pressed={scope.has(book.hash)}
                onClick={() => toggleScope(book.hash)}
              >
                {book.title}
              </button>
            ))}
          </div>
        )}
        {search.result && search.result.books.length === 0 && (
          <p className={styles.none}>{text('librarySearch.noResults')}</p>
        )}
        {search.result?.books.map((group) => (
          <BookResults
            key={group.bookHash}
            result={search.result as LibrarySearchResult}
            group={group}
            title={bookTitle(byHash.get(group.bookHash), group.bookHash)}
          />
        ))}
      </div>
    </AppShell>
  );
}

function bookTitle(book: BookRecord | undefined, hash: string): string {
  return book?.title || hash.slice(0, 8);
}

// Hit records are made only for the hits on screen: a common word keeps
// hundreds in every book.
function BookResults({ result, group, title }: { result: LibrarySearchResult; group: BookHits; title: string }) {
  const text = useText();
  const [expanded, setExpanded] = useState(false);
  const kept = group.docs.length;
  const shown = useMemo(
    () => bookHitList(result, group, expanded ? kept : HITS_SHOWN),
    [result, group, expanded, kept],
  );
  const further = kept - HITS_SHOWN;
  return (
    <section className={styles.book} aria-label={title}>
      <header className={styles.bookHeader}>
        <h2 className={styles.bookTitle}>{title}</h2>
        <span className={styles.hitCount}>{text('librarySearch.hits', { n: group.hitCount })}</span>
      </header>
      {group.hitCount > kept && (
        <p className={styles.capped}>{text('librarySearch.capped', { total: group.hitCount, shown: kept })}</p>
      )}
      <ol className={styles.hits}>
        {shown.map((hit) => (
          <li key={hit.key}>
            <HitLink hit={hit} needle={result.needle} />
          </li>
        ))}
      </ol>
      {further > 0 && (
        <button type="button" className={styles.toggle} onClick={() => setExpanded(!expanded)} aria-expanded={expanded}>
          {expanded ? text('librarySearch.showLess') : text('librarySearch.showMore', { n: further })}
        </button>
      )}
    </section>
  );
}

// An excerpt from the book is text, never markup.
function HitLink({ hit, needle }: { hit: SearchHit; needle: string }) {
  const text = useText();
  const excerpt = hitExcerpt(hit, needle);
  return (
    <Link to={readerPath(hit.bookHash, hit.cfi)} className={styles.hit}>
      {hit.chapterTitle && <span className={styles.chapter}>{hit.chapterTitle}</span>}
      {excerpt ? (
        <span className={styles.excerpt}>
          {excerpt.pre}
          <mark>{excerpt.match}</mark>
          {excerpt.post}
        </span>
      ) : (
        <span className={styles.excerpt}>
          <Icon name="bookOpen" size={14} /> {text('librarySearch.openAt', { page: hit.page })}
        </span>
      )}
    </Link>
  );
}
