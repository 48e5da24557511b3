import { useCallback, useEffect, useState } from 'react';
import { Link, useNavigate } from 'react-router';
import {
  type BookRecord,
  type Collection,
  READING_STATUSES,
  type ReadingStatus,
  effectiveStatus,
  isBookHash,
  progressPercent,
} from '../../../core/library';
import { openBookPath } from '../../../core/routes/paths';
import { useI18n } from '../../../i18n';
import { AppShell } from '../../frame';
import { Icon, useText } from '../../../ui';
import { removeBookFromLibrary, setReadingStatus } from '../controllers/libraryBooks';
import { notifyLibraryChange, useLibraryChange } from '../controllers/libraryChange';
import type { LibraryScreenDeps } from '../controllers/libraryScreenDeps';
import { BookCover } from './BookCover';
import styles from './BookDetailScreen.module.css';
import { ConfirmDialog } from './ConfirmDialog';
import controls from './Controls.module.css';

type Loaded = { state: 'loading' } | { state: 'missing' } | { state: 'found'; book: BookRecord };

// One book: what the library knows about it and what can be done with it.
export function BookDetailScreen({ deps, hash }: { deps: LibraryScreenDeps; hash: string | null }) {
  const text = useText();
  const { locale } = useI18n();
  const navigate = useNavigate();
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  const [collections, setCollections] = useState<Collection[]>([]);
  const [confirming, setConfirming] = useState(false);
  const [matching, setMatching] = useState<'idle' | 'asking' | 'done' | 'none'>('idle');
  // A cover written by matching has the same key as the one shown; this makes the page read it again.
  const [coverVersion, setCoverVersion] = useState(0);

  const load = useCallback(() => {
    if (!hash || !isBookHash(hash)) {
      setLoaded({ state: 'missing' });
      return;
    }
    deps.store.getBook(hash).then(
      (book) => setLoaded(book ? { state: 'found', book } : { state: 'missing' }),
      () => setLoaded({ state: 'missing' }),
    );
    setCollections(deps.lists.loadCollections());
  }, [deps, hash]);
  useEffect(load, [load]);
  useLibraryChange(load);

  if (loaded.state !== 'found')
    return (
      <AppShell active="library" title={text('page.book')} back="/library/books">
        <p className={styles.missing}>
          {loaded.state === 'loading' ? text('common.loading') : text('bookdetail.notFound')}
        </p>
      </AppShell>
    );

  const { book } = loaded;
  const percent = progressPercent(book.progress);
  const date = (ms: number) => new Date(ms).toLocaleDateString(locale);
  const facts: [string, string | undefined][] = [
    [text('bookdetail.format'), book.format],
    [text('bookdetail.language'), book.primaryLanguage],
    [text('bookdetail.publisher'), book.publisher],
    [
      text('bookdetail.series'),
      book.groupName && `${book.groupName}${book.seriesIndex !== undefined ? ` #${book.seriesIndex}` : ''}`,
    ],
    [text('bookdetail.added'), date(book.createdAt)],
  ];

  const changeStatus = async (status: ReadingStatus) => {
    await setReadingStatus(deps.store, book.hash, status).catch(() => undefined);
    notifyLibraryChange();
  };
  const matchOnline = async (match: (hash: string) => Promise<boolean>) => {
    setMatching('asking');
    // Matching reports its own failures as "nothing changed".
    const changed = await match(book.hash).catch(() => false);
    setMatching(changed ? 'done' : 'none');
    if (!changed) return;
    setCoverVersion((version) => version + 1);
    notifyLibraryChange();
  };
  const remove = async () => {
    setConfirming(false);
    await removeBookFromLibrary(deps.store, book.hash, {
      lists: deps.lists,
      removeFromSearchIndex: (bookHash) => deps.searchStore.deleteBook(bookHash),
    });
    notifyLibraryChange();
    navigate('/library/books', { replace: true });
  };

  return (
    <AppShell active="library" title={text('page.book')} back="/library/books" width="default">
      <article className={styles.page}>
        <div className={styles.cover}>
          <BookCover key={coverVersion} store={deps.store} book={book} fit="fit" />
        </div>
        <div className={styles.main}>
          <h2 className={styles.title} dir="auto">
            {book.title}
          </h2>
          {book.author && (
            <p className={styles.author} dir="auto">
              {book.author}
            </p>
          )}
          {percent !== undefined && (
            <div className={styles.progressLine}>
              <div className={controls.progress}>
                <div className={controls.progressFill} style={{ width: `${percent}%` }} />
              </div>
              <span>{text('bookdetail.progress', { percent })}</span>
            </div>
          )}
          <div className={styles.actions}>
            <Link to={openBookPath(book)} className={controls.primary}>
              <Icon name={book.format === 'AUDIO' ? 'headphonesLine' : 'bookOpen'} size={16} />
              {text(book.format === 'AUDIO' ? 'bookdetail.listen' : 'bookdetail.read')}
            </Link>
            <label className={styles.status}>
              <span className="visually-hidden">{text('bookdetail.status')}</span>
              <select
                className={controls.select}
                value={effectiveStatus(book)}
                aria-label={text('bookdetail.status')}
                onChange={(event) => void changeStatus(event.target.value as ReadingStatus)}
              >
                {READING_STATUSES.map((status) => (
                  <option key={status} value={status}>
                    {text(`library.filter.${status}`)}
                  </option>
                ))}
              </select>
            </label>
            {deps.matchOnline && (
              <button
                type="button"
                className={controls.button}
                disabled={matching === 'asking'}
                onClick={() => deps.matchOnline && void matchOnline(deps.matchOnline)}
              >
                <Icon name="refresh" size={16} />
                {text('bookdetail.matchOnline')}
              </button>
            )}
            <button type="button" className={controls.button} onClick={() => setConfirming(true)}>
              <Icon name="trash" size={16} />
              {text('bookdetail.remove')}
            </button>
          </div>
          <p className={styles.notice} role="status">
            {matching === 'asking' && text('common.loading')}
            {matching === 'done' && text('bookdetail.matchOnlineDone')}
            {matching === 'none' && text('bookdetail.matchOnlineNone')}
          </p>
          <dl className={styles.facts}>
            {facts
              .filter((fact): fact is [string, string] => Boolean(fact[1]))
              .map(([label, value]) => (
                <div key={label} className={styles.fact}>
                  <dt>{label}</dt>
                  <dd>{value}</dd>
                </div>
              ))}
          </dl>
          {collections.length > 0 && (
            <section>
              <h3 className={styles.sectionTitle}>{text('bookdetail.collections')}</h3>
              <div className={controls.chips}>
                {collections.map((collection) => (
                  <button
                    key={collection.id}
                    type="button"
                    className={controls.chip}
                    aria-pressed={collection.bookHashes.includes(book.hash)}
                    onClick={() => setCollections(deps.lists.toggleInCollection(collection.id, book.hash))}
                  >
                    {collection.name}
                  </button>
                ))}
              </div>
            </section>
          )}
          {book.description && (
            <section>
              <h3 className={styles.sectionTitle}>{text('bookdetail.description')}</h3>
              {/* Book metadata is shown as plain text, never as markup. */}
              <p className={styles.description} dir="auto">
                {book.description}
              </p>
            </section>
          )}
        </div>
      </article>
      {confirming && (
        <ConfirmDialog
          title={text('bookdetail.removeTitle')}
          message={text('bookdetail.removeConfirm')}
          confirmLabel={text('common.delete')}
          onConfirm={() => void remove()}
          onCancel={() => setConfirming(false)}
        />
      )}
    </AppShell>
  );
}
