// The reading screen: one book in one pane, with its toolbar, contents,
// footer and the page-turn zones at its edges.
import type { TapRecord } from '@ovra/renderer';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Link } from 'react-router';
import { type PageTurn, turnForSide } from '../../../core/reader/pageTurns';
import { percentOf } from '../../../core/reader/progress';
import type { ReaderParams } from '../../../core/reader/readerParams';
import { readerThemeFor } from '../../../core/reader/readerThemes';
import { currentTocEntry } from '../../../core/reader/tocEntries';
import { nextTapState } from '../../../core/vocab';
import { Icon, useText } from '../../../ui';
import { useTheme } from '../../frame';
import { useVocabColouring } from '../../learning';
import { handleFullscreenKey } from '../controllers/fullscreenKey';
import { handlePageKey } from '../controllers/pageKeys';
import type { ReaderDeps } from '../controllers/readerDeps';
import { type ReaderFailure, useBookNavigation, useReaderSession } from '../controllers/useReaderSession';
import { useNarrowWindow } from '../controllers/useNarrowWindow';
import { ContentsSidebar } from './ContentsSidebar';
import { ReaderFooter } from './ReaderFooter';
import styles from './ReaderScreen.module.css';
import { ReaderToolbar } from './ReaderToolbar';

export interface ReaderScreenProps {
  deps: ReaderDeps;
  params: ReaderParams & { book: string };
}

export function ReaderScreen({ deps, params }: ReaderScreenProps) {
  const text = useText();
  const { resolved } = useTheme();
  const theme = useMemo(() => readerThemeFor(resolved), [resolved]);
  const [container, setContainer] = useState<HTMLDivElement | null>(null);
  const narrow = useNarrowWindow();
  const [contentsOpen, setContentsOpen] = useState(!narrow);
  const [toolbarsHidden, setToolbarsHidden] = useState(false);

  // The section documents take keys once the reader clicks into the text;
  // their listener reads the current book through this ref.
  const keyTarget = useRef<{ dir: 'ltr' | 'rtl'; turn: (which: PageTurn) => void } | null>(null);
  const onSectionLoad = useCallback((doc: Document) => {
    doc.addEventListener('keydown', (event) => {
      const target = keyTarget.current;
      if (target && !handleFullscreenKey(event, document)) handlePageKey(event, target.dir, target.turn);
    });
  }, []);

  const { state, relocation } = useReaderSession({ deps, params, container, theme, onSectionLoad });
  const book = state.status === 'open' ? state.book : undefined;
  const { goTo, goToFraction, turn } = useBookNavigation(book?.handle);
  const dir = book?.dir ?? 'ltr';

  useEffect(() => {
    keyTarget.current = book ? { dir, turn } : null;
    if (!book) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!handleFullscreenKey(event, document)) handlePageKey(event, dir, turn);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [book, dir, turn]);

  // Language learning colours the words of reflowable books; the choice is kept per book.
  const [vocabOn, setVocabOn] = useState(false);
  useEffect(() => setVocabOn(book?.vocabEnabled ?? false), [book]);
  const learning = book !== undefined && !book.isFixedLayout;
  const vocab = useVocabColouring({ handle: book?.handle, enabled: learning && vocabOn });
  const { controller: vocabController } = vocab;
  const toggleVocab = useCallback(() => {
    const next = !vocabOn;
    setVocabOn(next);
    void deps.store.updateConfig(params.book, { vocabEnabled: next }).then(deps.notifyLibraryChange, () => undefined);
  }, [deps, params.book, vocabOn]);

  // The window's title names the open book; the app's name comes back on leaving.
  useEffect(() => {
    if (!book) return;
    const previous = document.title;
    document.title = book.title;
    return () => {
      document.title = previous;
    };
  }, [book]);

  // A scrolled book turns by scrolling: no strips, and only a tap in the middle does something.
  const paginated = book ? book.isFixedLayout || book.handle.requestedFlow() !== 'scrolled' : false;
  useEffect(() => {
    if (!book) return;
    return book.handle.on('tap', (tap: TapRecord) => {
      if (tap.onInteractive) return;
      // While words are coloured a tap is about the word under it, never a page turn.
      if (vocabOn && vocabController) {
        if (tap.text) void vocabController.setState(tap.text, nextTapState(vocabController.stateOf(tap.text)));
        return;
      }
      if (tap.zone === 'center') setToolbarsHidden((hidden) => !hidden);
      else if (paginated) void turn(turnForSide(tap.zone, dir));
    });
  }, [book, dir, turn, paginated, vocabOn, vocabController]);

  const current = book ? currentTocEntry(book.toc, relocation) : undefined;
  const fraction = relocation?.fraction ?? 0;
  const chapter = relocation?.tocLabel?.trim() ?? '';
  const announcement = relocation
    ? chapter
      ? text('reader.position', { label: chapter, percent: percentOf(fraction) })
      : text('reader.percent', { percent: percentOf(fraction) })
    : '';

  const chooseEntry = useCallback(
    (href: string) => {
      void goTo(href);
      if (narrow) setContentsOpen(false);
    },
    [goTo, narrow],
  );

  if (state.status === 'failed') return <ReaderError failure={state.failure} />;

  const hideClass = toolbarsHidden ? styles.toolbarsHidden : undefined;
  return (
    <div
      className={styles.reader}
      style={{ '--reader-page-bg': theme.bg, '--reader-page-fg': theme.fg } as React.CSSProperties}
    >
      <ReaderToolbar
        className={hideClass}
        title={book?.title}
        titleDir={book?.titleDir}
        author={book?.author}
        contentsOpen={contentsOpen}
        onToggleContents={book ? () => setContentsOpen((open) => !open) : undefined}
        learning={learning ? { on: vocabOn, onToggle: toggleVocab } : undefined}
      />
      <div className={styles.body}>
        {book && contentsOpen && (
          <ContentsSidebar
            entries={book.toc}
            current={current}
            floating={narrow}
            onChoose={chooseEntry}
            onClose={() => setContentsOpen(false)}
          />
        )}
        <main id="main" tabIndex={-1} className={styles.main} aria-busy={state.status === 'opening'}>
          <div ref={setContainer} className={styles.book} />
          {book && paginated && (
            <>
              <PageStrip side="left" dir={dir} className={hideClass} onTurn={turn} />
              <PageStrip side="right" dir={dir} className={hideClass} onTurn={turn} />
            </>
          )}
          {state.status === 'opening' && <p className={styles.opening}>{text('reader.opening')}</p>}
          {/* The word popup, dictionary and translation popups, the selection bar and the read-aloud bar sit over the book here. */}
        </main>
      </div>
      {book && (
        <ReaderFooter
          className={hideClass}
          chapter={chapter}
          fraction={fraction}
          ticks={book.sectionFractions}
          showBar={!book.isFixedLayout}
          knownPercent={vocabOn ? vocab.stats?.percent : undefined}
          onSeek={goToFraction}
        />
      )}
      <p className={styles.announcer} aria-live="polite">
        {announcement}
      </p>
    </div>
  );
}

function PageStrip({
  side,
  dir,
  className,
  onTurn,
}: {
  side: 'left' | 'right';
  dir: 'ltr' | 'rtl';
  className?: string;
  onTurn: (which: PageTurn) => void;
}) {
  const text = useText();
  const which = turnForSide(side, dir);
  return (
    <button
      type="button"
      // The keys turn pages too; the strips are for pointers and stay out of the tab order.
      tabIndex={-1}
      className={`${styles.strip} ${side === 'left' ? styles.stripLeft : styles.stripRight} ${className ?? ''}`}
      aria-label={text(which === 'next' ? 'reader.nextPage' : 'reader.prevPage')}
      data-turn={which}
      onClick={() => onTurn(which)}
    >
      <Icon name={side === 'left' ? 'chevronLeft' : 'chevronRight'} size={28} />
    </button>
  );
}

function ReaderError({ failure }: { failure: ReaderFailure }) {
  const text = useText();
  const message =
    failure.kind === 'notInLibrary'
      ? text('reader.notInLibrary')
      : failure.kind === 'fileMissing'
        ? text('reader.fileMissing')
        : failure.kind === 'unsupported'
          ? text('reader.unsupportedFile')
          : text('reader.openFailed', { error: failure.message });
  return (
    <main id="main" tabIndex={-1} className={styles.failed}>
      <p role="alert" className={styles.failedMessage}>
        {message}
      </p>
      <Link to="/library" className={styles.failedLink}>
        {text('reader.library')}
      </Link>
    </main>
  );
}
