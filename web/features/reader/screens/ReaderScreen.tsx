// The reading screen: one book in one pane, with its toolbar, contents,
// footer, the page-turn zones at its edges and the view settings panel.
import type { TapRecord } from '@ovra/renderer';
import { lazy, Suspense, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Link, useNavigate } from 'react-router';
import { isModuleEnabled } from '../../../core/modules/modules';
import { type PageTurn, turnForSide } from '../../../core/reader/pageTurns';
import { percentOf } from '../../../core/reader/progress';
import type { ReaderParams } from '../../../core/reader/readerParams';
import { buildLayoutConfig, fontMenu, resolveReaderTheme } from '../../../core/reader/settings';
import { tapOutcome } from '../../../core/reader/tapActions';
import { currentTocEntry } from '../../../core/reader/tocEntries';
import { nextTapState } from '../../../core/vocab';
import type { MessageKey } from '../../../i18n';
import { Icon, useText } from '../../../ui';
import { useVocabColouring, useVocabHint } from '../../learning';
import { useModuleSettings } from '../../modules';
import { useSyncedSetting } from '../../settings';
import { handleFullscreenKey } from '../controllers/fullscreenKey';
import { handlePageKey } from '../controllers/pageKeys';
import type { ReaderDeps } from '../controllers/readerDeps';
import { useCustomFonts } from '../controllers/useCustomFonts';
import { type ReaderFailure, useBookNavigation, useReaderSession } from '../controllers/useReaderSession';
import { useNarrowWindow } from '../controllers/useNarrowWindow';
import { useTapZones } from '../controllers/useTapZones';
import { useViewSettings } from '../controllers/useViewSettings';
import { useWakeLock } from '../controllers/useWakeLock';
import { ContentsSidebar } from './ContentsSidebar';
import { ReaderFooter } from './ReaderFooter';
import styles from './ReaderScreen.module.css';
import { ReaderToolbar } from './ReaderToolbar';
import { ReadingRuler } from './ReadingRuler';

// The panel is loaded the first time it is opened.
const ReaderSettingsPanel = lazy(() =>
  import('./settings/ReaderSettingsPanel').then((module) => ({ default: module.ReaderSettingsPanel })),
);

const BUILT_IN_FONT_LABELS: Record<string, MessageKey> = {
  Default: 'readerSettings.fontDefault',
  Serif: 'readerSettings.fontSerif',
  Sans: 'readerSettings.fontSans',
  Mono: 'readerSettings.fontMono',
};

export interface ReaderScreenProps {
  deps: ReaderDeps;
  params: ReaderParams & { book: string };
}

export function ReaderScreen({ deps, params }: ReaderScreenProps) {
  const text = useText();
  const navigate = useNavigate();
  const { settings, change, replace, reset } = useViewSettings(deps.storage, params.book);
  const fonts = useCustomFonts(deps.fonts);
  const theme = useMemo(() => resolveReaderTheme(settings), [settings]);
  const config = useMemo(() => buildLayoutConfig(settings, fonts.faceCss), [settings, fonts.faceCss]);
  const tapZones = useTapZones(deps.storage);
  const { settings: modules } = useModuleSettings();
  const speedReadingModule = isModuleEnabled(modules, 'rsvp');
  const [contentTransform, setContentTransform] = useSyncedSetting('contentTransform');
  const [settingsOpen, setSettingsOpen] = useState(false);
  useWakeLock(settings.keepScreenAwake);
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

  const { state, relocation } = useReaderSession({ deps, params, container, config, onSectionLoad });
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
  const vocabHint = useVocabHint(learning, vocabOn);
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

  // A scrolled book turns by scrolling: no strips, and only a tap in the middle
  // does something. The book's own flow holds until the reader picks one.
  const scrolled =
    book !== undefined &&
    !book.isFixedLayout &&
    (settings.flowChosen ? settings.flow : book.handle.requestedFlow()) === 'scrolled';
  const paginated = book !== undefined && !scrolled;
  const sectionIndex = relocation?.section?.current;
  const sectionTotal = relocation?.section?.total;
  useEffect(() => {
    if (!book) return;
    return book.handle.on('tap', (tap: TapRecord) => {
      // While words are coloured a tap is about the word under it, never a page turn.
      if (!tap.onInteractive && vocabOn && vocabController) {
        if (tap.text) void vocabController.setState(tap.text, nextTapState(vocabController.stateOf(tap.text)));
        return;
      }
      const outcome = tapOutcome(tap, {
        tapToTurn: settings.tapToTurn,
        swapTapArea: settings.swapTapArea,
        zones: tapZones,
        scrolled,
        dir,
      });
      if (outcome.kind === 'toggleHud') setToolbarsHidden((hidden) => !hidden);
      else if (outcome.kind === 'turn') turn(outcome.which);
      else if (outcome.kind === 'chapter' && sectionIndex !== undefined) {
        const last = Math.max(0, (sectionTotal ?? 1) - 1);
        goTo(Math.min(last, Math.max(0, sectionIndex + outcome.delta)));
      }
      // Bookmarks and read-aloud join when those features do.
    });
  }, [
    book,
    dir,
    turn,
    goTo,
    scrolled,
    settings.tapToTurn,
    settings.swapTapArea,
    tapZones,
    sectionIndex,
    sectionTotal,
    vocabOn,
    vocabController,
  ]);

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

  const menu = useMemo(
    () =>
      fontMenu(fonts.fonts).map((entry, index) => {
        const builtIn = index < 4 ? BUILT_IN_FONT_LABELS[entry.label] : undefined;
        return { value: entry.value, label: builtIn ? text(builtIn) : entry.label };
      }),
    [fonts.fonts, text],
  );

  if (state.status === 'failed') return <ReaderError failure={state.failure} />;

  const hideClass = toolbarsHidden ? styles.toolbarsHidden : undefined;
  const pageStyle = {
    '--reader-page-bg': theme.bg,
    '--reader-page-fg': theme.fg,
    '--reader-page-texture': settings.overrideColor && settings.backgroundImage ? settings.backgroundImage : 'none',
  } as React.CSSProperties;
  return (
    <div
      className={`${styles.reader} ${settings.eink ? 'reader-eink' : ''}`}
      style={pageStyle}
      data-reader-theme={settings.themeKey}
    >
      {/* The reader's own style for this screen, as text: it never becomes markup. */}
      {settings.customUiCss && <style>{settings.customUiCss}</style>}
      <ReaderToolbar
        className={hideClass}
        title={book?.title}
        titleDir={book?.titleDir}
        author={book?.author}
        contentsOpen={contentsOpen}
        onToggleContents={book ? () => setContentsOpen((open) => !open) : undefined}
        learning={
          learning
            ? {
                on: vocabOn,
                onToggle: toggleVocab,
                hint: vocabHint.shown ? { onDismiss: vocabHint.dismiss } : undefined,
              }
            : undefined
        }
        settingsOpen={settingsOpen}
        onOpenSettings={() => setSettingsOpen(true)}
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
          {book && !book.isFixedLayout && settings.showPaginationButtons && (
            <>
              <PageButton side="left" dir={dir} className={hideClass} onTurn={turn} />
              <PageButton side="right" dir={dir} className={hideClass} onTurn={turn} />
            </>
          )}
          {book && speedReadingModule && settings.readingRulerEnabled && (
            <ReadingRuler
              settings={settings}
              fixedLayout={book.isFixedLayout}
              onMove={(position) => change('readingRulerPosition', position)}
            />
          )}
          {state.status === 'opening' && <p className={styles.opening}>{text('reader.opening')}</p>}
          {/* The word popup, dictionary and translation popups, the selection bar and the read-aloud bar sit over the book here. */}
        </main>
      </div>
      {book && settings.showFooter && (
        <ReaderFooter
          className={hideClass}
          chapter={chapter}
          fraction={fraction}
          location={relocation?.location}
          settings={settings}
          ticks={book.sectionFractions}
          showBar={!book.isFixedLayout}
          knownPercent={vocabOn ? vocab.stats?.percent : undefined}
          onSeek={goToFraction}
        />
      )}
      {settingsOpen && (
        <Suspense fallback={null}>
          <ReaderSettingsPanel
            open
            onClose={() => setSettingsOpen(false)}
            settings={settings}
            onChange={change}
            onReplace={replace}
            onReset={reset}
            fontMenu={menu}
            customFonts={fonts.fonts}
            onImportFont={(file) => void fonts.importFont(file)}
            onDeleteFont={(id) => void fonts.deleteFont(id)}
            importError={fonts.importError}
            glossesAvailable={false}
            speedReadingModule={speedReadingModule}
            speedReadingPossible={false}
            paragraphFocusPossible={false}
            quotes={contentTransform.quotes}
            onQuotesChange={(quotes) => void setContentTransform({ ...contentTransform, quotes })}
            chineseConvert={contentTransform.chineseConvert}
            onChineseConvertChange={(mode) => void setContentTransform({ ...contentTransform, chineseConvert: mode })}
            onOpenLanguageSettings={() => navigate('/settings')}
            onOpenDictionarySettings={() => navigate('/settings/dictionary')}
          />
        </Suspense>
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

function PageButton({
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
      className={`${styles.pageButton} ${side === 'left' ? styles.pageButtonLeft : styles.pageButtonRight} ${className ?? ''}`}
      aria-label={text(which === 'next' ? 'reader.nextPage' : 'reader.prevPage')}
      onClick={() => onTurn(which)}
    >
      <Icon name={side === 'left' ? 'chevronLeft' : 'chevronRight'} size={20} />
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
