// What every open book shares, whatever its layout: the engine and its
// events, overlays, bridges, section wiring, positioning at open, and the
// part of the handle that means the same for every book.

import { BookEngine, type RendererElement } from '../engine';
import type { NavigationError } from '../errors';
import type { RendererBook } from '../bookTypes';
import type { DisplayedPage } from '../capture';
import { normalizeBookMetadata, normalizeToc } from '../metadata';
import { packageDocumentOf } from '../packageText';
import { OverlayManager } from '../overlays';
import { guardSectionLoads } from '../sectionGuard';
import { showUnloadableSections } from '../sectionLoads';
import { segmenterLocale } from '../segmenters';
import { getBookCover } from '../textExtraction';
import type { BookHandle, BookMetadata, OpenBookOptions } from '../types';
import { createMediaOverlay, type MediaOverlayController } from '../mediaOverlay/controller';
import { createBridges, teardownBridges, type BridgeSet } from './bridgeSet';
import { bookSearch } from './bookSearch';
import { createEmitter, type BookEmitter } from './events';
import { wireSections } from './sectionWiring';

export interface BookSession {
  book: RendererBook;
  engine: BookEngine;
  events: BookEmitter;
  options: OpenBookOptions;
  metadata: BookMetadata;
  locale: string;
  overlays: OverlayManager;
  bridges: BridgeSet;
  mediaOverlay: MediaOverlayController;
  lifetime: AbortController;
  reportNavigationError(error: NavigationError): void;
  /** Revokes what the section loaders made. */
  revokeGuarded(): void;
}

/** The handle's members that differ between reflowable, fixed-layout and PDF books. */
export type LayoutParts = Pick<
  BookHandle,
  | 'setConfig'
  | 'requestedFlow'
  | 'selectReadingWord'
  | 'stepWordCursor'
  | 'extractText'
  | 'extractSectionBlocks'
  | 'cfisForSection'
  | 'setMangaLayout'
  | 'getCurrentPageImage'
  | 'getComicPageBlobs'
  | 'getComicPageRects'
  | 'getVisibleComicPages'
  | 'getVisiblePdfPages'
  | 'getPdfPageImage'
  | 'getPdfPageRegionImage'
>;

/** Sets up what every book shares; nothing listens to the renderer yet. */
export function createBookSession(book: RendererBook, options: OpenBookOptions): BookSession {
  // Both rewrite the section loaders before the engine notes their failures.
  const revokeGuarded = guardSectionLoads(book);
  const releaseBroken = showUnloadableSections(book);
  const metadata = normalizeBookMetadata(book.metadata, packageDocumentOf(book));
  const engine = new BookEngine(book, { language: metadata.language });
  const events = createEmitter();
  const overlays = new OverlayManager(engine, (cfi) => events.emit('annotation-click', cfi));
  for (const a of options.annotations ?? []) overlays.add(a);
  return {
    book,
    engine,
    events,
    options,
    metadata,
    locale: segmenterLocale(metadata.language),
    overlays,
    bridges: createBridges(engine, metadata.language ?? ''),
    mediaOverlay: createMediaOverlay(engine, options.container.ownerDocument),
    lifetime: new AbortController(),
    reportNavigationError: (error) => options.onNavigationError?.(error),
    revokeGuarded: () => {
      revokeGuarded();
      releaseBroken();
    },
  };
}

export interface StartHooks {
  /** Prepares the renderer element before it opens the book. */
  setup?(el: RendererElement): void;
}

/** Wires the renderer's events, mounts it and goes to the saved location, else the text start. */
export async function startBookSession(session: BookSession, hooks: StartHooks = {}): Promise<void> {
  const { engine, events, options, overlays, lifetime, reportNavigationError } = session;
  wireSections({ engine, events, options, locale: session.locale, reportNavigationError, lifetime: lifetime.signal });
  engine.on('overlayer', ({ doc, index, overlayer }) => overlays.attach(doc, index, overlayer, lifetime.signal));
  engine.on('reshape', ({ doc }) => overlays.redraw(doc));
  engine.on('relocate', ({ record }) => events.emit('relocate', record));
  try {
    await engine.mount(options.container, hooks.setup);
    const { lastLocation } = options;
    const restored =
      lastLocation !== undefined &&
      lastLocation !== null &&
      (await engine.goToOrReport(lastLocation, reportNavigationError));
    if (!restored) await engine.goToTextStart(reportNavigationError);
  } catch (error) {
    // No handle is returned to destroy the book with: release it here.
    closeSession(session);
    throw error;
  }
}

/** Removes the view and frees everything the book holds. */
function closeSession(session: BookSession): void {
  session.overlays.stopLocate();
  session.mediaOverlay.destroy();
  teardownBridges(session.bridges);
  session.lifetime.abort();
  session.events.clear();
  session.engine.destroy();
  try {
    session.book.destroy?.();
  } catch {
    // Closing the book frees what it can.
  }
  session.revokeGuarded();
}

export const displayedPages = (engine: BookEngine): DisplayedPage[] =>
  engine.contents().map(({ index, doc }) => ({ index, doc }));

/** The handle: what every book answers alike, and `parts` for what depends on its layout. */
export function bookHandle(
  session: BookSession,
  layout: { isFixedLayout: boolean; parts: LayoutParts; onClearSelection?(): void },
): BookHandle {
  const { book, engine, events, overlays, bridges, mediaOverlay } = session;
  const next = () => engine.next();
  const prev = () => engine.prev();
  return {
    ...layout.parts,
    metadata: session.metadata,
    toc: normalizeToc(book.toc),
    isFixedLayout: layout.isFixedLayout,
    get dir() {
      return engine.dir;
    },
    next,
    prev,
    goLeft: () => (engine.dir === 'rtl' ? next() : prev()),
    goRight: () => (engine.dir === 'rtl' ? prev() : next()),
    goTo: async (target) => (await engine.goTo(target)) !== null,
    goToFraction: async (f) => void (await engine.goTo({ fraction: Number.isFinite(f) ? f : 0 })),
    getCover: () => getBookCover(book),
    addAnnotation: (a) => overlays.add(a),
    removeAnnotation: (cfi) => overlays.remove(cfi),
    clearSelection() {
      layout.onClearSelection?.();
      for (const { doc } of engine.contents()) doc.getSelection()?.removeAllRanges();
      events.emit('selection', null);
    },
    search: bookSearch(engine, overlays, session.locale),
    clearSearch: () => overlays.clearSearch(),
    on: (event, callback) => events.on(event, callback),
    get sectionCount() {
      return book.sections.length;
    },
    get sectionFractions() {
      return engine.weights.fractions.filter((f) => Number.isFinite(f));
    },
    getCurrentIndex: () => engine.currentIndex(),
    showAnyway: (index) => engine.showLeniently(index),
    lastRelocation: () => engine.lastRecord,
    locate: (cfi) => overlays.locate(cfi),
    ...bridges,
    mediaOverlay,
    destroy: () => closeSession(session),
  };
}
