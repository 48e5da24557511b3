// One open book on the reading screen: finds it in the library, opens it in
// the container at the asked or saved position, follows its relocations,
// saves the position and closes the book when the screen goes.
import type { BookHandle, PartialLayoutConfig, Relocation } from '@ovra/renderer';
import { FILE_NOT_FOUND, FILE_TYPE_NOT_SUPPORTED } from '@ovra/renderer';
import { useCallback, useEffect, useRef, useState } from 'react';
import { type BookRecord, displayAuthor, displayTitle, isBookHash } from '../../../core/library';
import { type ReaderParams, startLocation } from '../../../core/reader/readerParams';
import { flattenToc, type TocEntry } from '../../../core/reader/tocEntries';
import { bookFileName } from '../../library';
import { createPositionSaver, positionFromRelocation } from './positionSaver';
import type { ReaderDeps } from './readerDeps';
import { savePosition } from './savePosition';

export type ReaderFailure =
  | { kind: 'notInLibrary' }
  | { kind: 'fileMissing' }
  | { kind: 'unsupported' }
  | { kind: 'openFailed'; message: string };

export interface OpenBook {
  handle: BookHandle;
  record: BookRecord;
  title: string;
  author?: string;
  /** The title's own direction as the book states it, for showing it as text. */
  titleDir?: 'ltr' | 'rtl' | 'auto';
  toc: TocEntry[];
  /** The book's page progression: which side turns forward. */
  dir: 'ltr' | 'rtl';
  isFixedLayout: boolean;
  sectionFractions: number[];
  /** Word colouring was on when this book was last read. */
  vocabEnabled: boolean;
}

export type ReaderSessionState =
  { status: 'opening' } | { status: 'failed'; failure: ReaderFailure } | { status: 'open'; book: OpenBook };

export interface ReaderSessionOptions {
  deps: ReaderDeps;
  params: ReaderParams & { book: string };
  container: HTMLElement | null;
  /** The book's appearance; a new value is applied to the open book. */
  config: PartialLayoutConfig;
  /** Runs on every section document as it loads, before it shows. */
  onSectionLoad?: (doc: Document, index: number) => void;
}

export interface ReaderSession {
  state: ReaderSessionState;
  relocation: Relocation | undefined;
}

// Engine messages longer than this are cut; they come from the book's own
// text often enough (a file name, a broken path) not to be trusted to be short.
const MAX_ERROR_LENGTH = 300;

function failureOf(error: unknown): ReaderFailure {
  const message = error instanceof Error ? error.message : String(error);
  if (message === FILE_TYPE_NOT_SUPPORTED) return { kind: 'unsupported' };
  if (message === FILE_NOT_FOUND) return { kind: 'fileMissing' };
  return { kind: 'openFailed', message: message.slice(0, MAX_ERROR_LENGTH) };
}

export function useReaderSession(options: ReaderSessionOptions): ReaderSession {
  const { deps, params, container } = options;
  const [state, setState] = useState<ReaderSessionState>({ status: 'opening' });
  const [relocation, setRelocation] = useState<Relocation | undefined>();
  // Read when the book opens; changes later are applied to the open book below.
  const layoutConfig = useRef(options.config);
  layoutConfig.current = options.config;
  const sectionLoad = useRef(options.onSectionLoad);
  sectionLoad.current = options.onSectionLoad;
  const handleRef = useRef<BookHandle | null>(null);

  const { book: hash, loc, frac } = params;
  useEffect(() => {
    if (!container) return;
    let closed = false;
    let handle: BookHandle | null = null;
    const cleanups: (() => void)[] = [];
    const saver = createPositionSaver({
      save: (position) => savePosition({ store: deps.store, notify: deps.notifyLibraryChange }, hash, position),
    });
    const flush = () => void saver.flush();
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') flush();
    };
    setState({ status: 'opening' });
    setRelocation(undefined);

    const open = async (): Promise<ReaderSessionState> => {
      const record = isBookHash(hash) ? await deps.store.getBook(hash) : undefined;
      if (!record) return { status: 'failed', failure: { kind: 'notInLibrary' } };
      const [blob, config] = await Promise.all([deps.store.getBookFile(hash), deps.store.getConfig(hash)]);
      if (!blob) return { status: 'failed', failure: { kind: 'fileMissing' } };
      if (closed) return { status: 'opening' };
      const file = new File([blob], bookFileName(record.format), { type: blob.type });
      const openedWith = layoutConfig.current;
      const opened = await deps.openBook({
        container,
        file,
        lastLocation: startLocation({ book: hash, loc, frac }, config?.location),
        // The config carries a flow or a column count only once the reader
        // has picked one; until then the book's own requests apply.
        config: openedWith,
        onSectionLoad: (doc, index) => sectionLoad.current?.(doc, index),
        openExternal: deps.openExternal,
      });
      if (closed) {
        opened.destroy();
        return { status: 'opening' };
      }
      handle = opened;
      handleRef.current = opened;
      // Settings changed while the book was opening reach it now.
      if (layoutConfig.current !== openedWith) void opened.setConfig(layoutConfig.current);
      const onRelocate = (next: Relocation) => {
        setRelocation(next);
        saver.record(positionFromRelocation(next));
      };
      cleanups.push(opened.on('relocate', onRelocate));
      // The opening position was emitted before the handle came back. It is
      // shown, not saved: opening a book moves nobody's place in it.
      const first = opened.lastRelocation();
      if (first) setRelocation(first);
      window.addEventListener('pagehide', flush);
      document.addEventListener('visibilitychange', onVisibility);
      cleanups.push(() => {
        window.removeEventListener('pagehide', flush);
        document.removeEventListener('visibilitychange', onVisibility);
      });
      // Opening makes the book the one being read, and the most recent.
      void deps.store
        .updateBook(hash, (current) => (current ? { readingStatus: current.readingStatus ?? 'reading' } : undefined))
        .then(deps.notifyLibraryChange, () => undefined);
      const metadata = opened.metadata;
      return {
        status: 'open',
        book: {
          handle: opened,
          record,
          title: displayTitle(metadata.title || record.title) || record.title,
          author: displayAuthor(metadata.author || record.author),
          titleDir: metadata.titleDir,
          toc: flattenToc(opened.toc),
          dir: opened.dir,
          isFixedLayout: opened.isFixedLayout,
          sectionFractions: opened.sectionFractions,
          vocabEnabled: config?.vocabEnabled === true,
        },
      };
    };

    open().then(
      (next) => {
        if (!closed) setState(next);
      },
      (error: unknown) => {
        if (!closed) setState({ status: 'failed', failure: failureOf(error) });
      },
    );

    return () => {
      closed = true;
      for (const cleanup of cleanups) cleanup();
      // The last position is saved even when it is younger than the delay.
      flush();
      handle?.destroy();
      handleRef.current = null;
    };
  }, [deps, hash, loc, frac, container]);

  const liveConfig = options.config;
  useEffect(() => {
    void handleRef.current?.setConfig(liveConfig);
  }, [liveConfig]);

  return { state, relocation };
}

// A key held down repeats faster than pages turn; this many turns may wait.
const MAX_WAITING_TURNS = 2;

/** Turns, jumps and seeks on the open book; each does nothing while no book is open. */
export function useBookNavigation(handle: BookHandle | undefined) {
  // The engine drops a turn asked for while another is under way, and a jump
  // made meanwhile can be undone by the turn finishing. So every move waits
  // for the one before: a press during a turn is kept, not lost.
  const queue = useRef({ last: Promise.resolve(), waitingTurns: 0 });
  const run = useCallback(
    (move: (book: BookHandle) => Promise<unknown>) => {
      if (!handle) return;
      const current = queue.current;
      // A move that fails leaves the page where it was; the next one still runs.
      current.last = current.last
        .then(() => move(handle))
        .then(
          () => undefined,
          () => undefined,
        );
      return current.last;
    },
    [handle],
  );
  const turn = useCallback(
    (which: 'next' | 'prev') => {
      const current = queue.current;
      if (current.waitingTurns >= MAX_WAITING_TURNS) return;
      current.waitingTurns++;
      void run((book) => (which === 'next' ? book.next() : book.prev()))?.finally(() => {
        current.waitingTurns--;
      });
    },
    [run],
  );
  // An href or CFI, or a section by its index.
  const goTo = useCallback((target: string | number) => void run((book) => book.goTo(target)), [run]);
  const goToFraction = useCallback((fraction: number) => void run((book) => book.goToFraction(fraction)), [run]);
  return { goTo, goToFraction, turn };
}
