// Opens a book visibly inside a container and returns its handle.

import { InlineTranslation } from './bridges/inlineTranslation';
import type { BridgeHost } from './bridges/host';
import { ParagraphFocus } from './bridges/paragraphFocus';
import { ReadingAids } from './bridges/readingAids';
import { ReadAloud } from './bridges/tts';
import { VocabColouring } from './bridges/vocab';
import { WordWise } from './bridges/wordWise';
import { canvasBlob, comicPageRects, cropCanvas, fetchBlob, pdfCanvasFor, visiblePdfPages } from './capture';
import { cfiFor } from './cfi';
import { BookEngine } from './engine';
import type { NavigationError } from './errors';
import { buildLayoutStyleSheet, layoutAttributes, mergeLayoutConfig, resolveLayoutConfig } from './layoutConfig';
import { normalizeBookMetadata, normalizeToc } from './metadata';
import { makeTextWalker, searchNodeFilter } from './nodeFilters';
import { openBookFile } from './openFile';
import { OverlayManager } from './overlays';
import { pdfBookMaker } from './pdf/loader';
import { groupSearchResults, type RawSearchItem } from './searchResults';
import { guardSectionLoads } from './sectionGuard';
import { attachSectionInput, rangeRect } from './sectionInput';
import { segmenterLocale } from './segmenters';
import { cfisForSection, extractSectionBlocks, extractText, getBookCover } from './textExtraction';
import type { BookEventName, BookEvents, BookHandle, LayoutConfig, MangaLayout, OpenBookOptions, SearchOptions, SelectionRecord } from './types';
import { stepWord, wordFrom, type CursorWord } from './wordCursor';

const SAFE_EXTERNAL = /^(https?|mailto):/i;
const CURSOR_KEEPING_REASONS = new Set(['navigation', 'selection', 'anchor']);

function applyAttributes(el: HTMLElement, attrs: Record<string, string | null>) {
  for (const [name, value] of Object.entries(attrs)) {
    if (value === null) el.removeAttribute(name);
    else el.setAttribute(name, value);
  }
}

function applyManga(el: HTMLElement, book: { dir?: string; rendition?: { spread?: string } }, manga: MangaLayout) {
  book.dir = manga.dir === 'rtl' ? 'rtl' : 'ltr';
  if (book.rendition) book.rendition.spread = manga.spread;
  el.setAttribute('zoom', manga.zoom === 'fit-width' ? 'fit-width' : 'fit-page');
}

export async function openBook(options: OpenBookOptions): Promise<BookHandle> {
  const file = options.file instanceof File ? options.file : new File([options.file], 'book.epub', { type: options.file.type });
  const book = await openBookFile(file, { makePDF: pdfBookMaker(options.pdfBaseUrl) });
  const engine = new BookEngine(book);
  const fixed = engine.isFixedLayout;
  let config: LayoutConfig = resolveLayoutConfig(options.config);
  const revokeGuarded = guardSectionLoads(book, () => config.allowScript);
  const metadata = normalizeBookMetadata(book.metadata);
  const locale = segmenterLocale(metadata.language);
  const lifetime = new AbortController();
  const reportNavigationError = (error: NavigationError) => options.onNavigationError?.(error);
  let sectionAborts = new Map<Document, AbortController>();

  const subscribers = new Map<BookEventName, Set<(p: never) => void>>();
  const emit = <E extends BookEventName>(event: E, payload: BookEvents[E]) => {
    for (const fn of [...(subscribers.get(event) ?? [])]) {
      try {
        (fn as (p: BookEvents[E]) => void)(payload);
      } catch {
        // A subscriber's failure is its own.
      }
    }
  };

  let cursor: (CursorWord & { doc: Document }) | null = null;
  const overlays = new OverlayManager(engine, (cfi) => emit('annotation-click', cfi));
  for (const a of options.annotations ?? []) overlays.add(a);

  const host: BridgeHost = {
    contents: () => engine.contents(),
    currentContent: () => engine.currentContent(),
    lastRange: () => engine.lastRaw?.range ?? null,
    onLoad: (fn) => engine.on('load', ({ doc, index }) => fn(doc, index)),
    onRelocate: (fn) => engine.on('relocate', () => fn()),
    next: () => engine.renderer.next(),
    prev: () => engine.renderer.prev(),
    scrollToAnchor: async (anchor) => engine.renderer.scrollToAnchor?.(anchor),
    goTo: async (index) => void (await engine.goTo(index)),
    sectionCount: book.sections.length,
    currentIndex: () => engine.currentIndex(),
    lang: metadata.language ?? '',
  };
  const tts = new ReadAloud(host);
  const inlineTranslation = new InlineTranslation(host);
  const vocab = new VocabColouring(host);
  const readingAids = new ReadingAids(host);
  const wordWise = new WordWise(host);
  const paragraphFocus = new ParagraphFocus(host);

  const handleLinks = (doc: Document, index: number, signal: AbortSignal) => {
    doc.addEventListener(
      'click',
      (e) => {
        const a = (e.target as Element | null)?.closest?.('a[href]');
        if (!a) return;
        e.preventDefault();
        const written = a.getAttribute('href') ?? '';
        const section = book.sections[index];
        const href = section?.resolveHref?.(written) ?? written;
        if (book.isExternal?.(href)) {
          emit('external-link', written);
          if (SAFE_EXTERNAL.test(href)) options.openExternal?.(href);
        } else {
          emit('link', href);
          void engine.goToOrReport(href, reportNavigationError);
        }
      },
      { signal },
    );
  };

  const selectionRecord = (range: Range, index: number): SelectionRecord | null => {
    const text = range.toString().trim();
    if (!text) return null;
    const rect = rangeRect(range);
    const cfi = cfiFor(book, index, range);
    return rect ? { cfi, text, rect } : { cfi, text };
  };

  engine.on('load', ({ doc, index }) => {
    emit('load', index);
    try {
      options.onSectionLoad?.(doc, index);
    } catch {
      // The caller's hook may fail; the section is instrumented regardless.
    }
    const controller = new AbortController();
    lifetime.signal.addEventListener('abort', () => controller.abort(), { once: true });
    sectionAborts.get(doc)?.abort();
    sectionAborts.set(doc, controller);
    handleLinks(doc, index, controller.signal);
    attachSectionInput(
      doc,
      {
        locale,
        viewBox: () => options.container.getBoundingClientRect(),
        cfiOf: (range) => cfiFor(book, index, range),
        emitSelection: (r) => emit('selection', r),
        emitTap: (r) => emit('tap', r),
      },
      controller.signal,
    );
    // Documents that left the screen take their listeners with them.
    const shown = new Set(engine.contents().map((c) => c.doc));
    shown.add(doc);
    for (const [d, c] of sectionAborts) if (!shown.has(d)) c.abort();
    sectionAborts = new Map([...sectionAborts].filter(([d]) => shown.has(d)));
  });
  engine.on('overlayer', ({ doc, index, overlayer }) => overlays.attach(doc, index, overlayer, lifetime.signal));
  engine.on('relocate', ({ raw, record }) => {
    if (!CURSOR_KEEPING_REASONS.has(raw.reason ?? '')) cursor = null;
    emit('relocate', record);
  });

  const applyConfig = () => {
    if (fixed) return;
    applyAttributes(engine.renderer, layoutAttributes(config));
    engine.renderer.setStyles?.(buildLayoutStyleSheet(config));
  };

  await engine.mount(options.container, (el) => {
    if (fixed && options.manga) applyManga(el, book, options.manga);
  });
  applyConfig();
  let manga = options.manga;

  const { lastLocation } = options;
  const restored = lastLocation !== undefined && lastLocation !== null && (await engine.goToOrReport(lastLocation, reportNavigationError));
  if (!restored) await engine.goToTextStart(reportNavigationError);

  const selectWord = (found: CursorWord | null, doc: Document, index: number): SelectionRecord | null => {
    if (!found) return null;
    const range = doc.createRange();
    range.setStart(found.node, found.start);
    range.setEnd(found.node, found.end);
    const sel = doc.getSelection();
    sel?.removeAllRanges();
    sel?.addRange(range);
    void engine.renderer.scrollToAnchor?.(range, true);
    cursor = { ...found, doc };
    let record: SelectionRecord | null = null;
    try {
      record = selectionRecord(range, index);
    } catch {
      record = null;
    }
    if (record) emit('selection', record);
    return record;
  };

  const selectReadingWord = (): SelectionRecord | null => {
    if (fixed) return null;
    const content = engine.currentContent() ?? engine.contents()[0];
    if (!content) return null;
    const range = engine.lastRaw?.range;
    const inDoc = range && range.startContainer.ownerDocument === content.doc;
    const body = content.doc.body ?? content.doc.documentElement;
    const found = inDoc ? wordFrom(content.doc, range.startContainer, range.startOffset, locale) : wordFrom(content.doc, body, 0, locale);
    return selectWord(found, content.doc, content.index);
  };

  const rawSearch = async function* (query: string, opts: SearchOptions): AsyncGenerator<RawSearchItem> {
    const { searchMatcher } = await import('foliate-js/search.js');
    const matcher = searchMatcher(makeTextWalker(searchNodeFilter) as never, {
      defaultLocale: locale,
      ...(opts.matchCase ? { matchCase: true } : {}),
      ...(opts.matchWholeWords ? { matchWholeWords: true } : {}),
    });
    const only = opts.scope === 'section' ? engine.currentIndex() : null;
    for (let index = 0; index < book.sections.length; index++) {
      if (only !== null && index !== only) continue;
      const doc = await engine.createDocument(index);
      if (!doc) continue;
      const hits = Array.from(matcher(doc, query), ({ range, excerpt }) => ({ cfi: cfiFor(book, index, range), excerpt }));
      overlays.setSearchHits(index, hits.map((h) => h.cfi));
      if (only !== null) yield* hits;
      else {
        yield { progress: (index + 1) / book.sections.length };
        if (hits.length) yield { label: engine.tocLabelOf(index), subitems: hits };
      }
    }
    yield 'done';
  };

  const displayedPages = () => engine.contents().map(({ index, doc }) => ({ index, doc }));

  const handle: BookHandle = {
    metadata,
    toc: normalizeToc(book.toc),
    isFixedLayout: fixed,
    dir: book.dir === 'rtl' ? 'rtl' : 'ltr',
    next: () => engine.renderer.next(),
    prev: () => engine.renderer.prev(),
    goLeft: () => (book.dir === 'rtl' ? engine.renderer.next() : engine.renderer.prev()),
    goRight: () => (book.dir === 'rtl' ? engine.renderer.prev() : engine.renderer.next()),
    goTo: async (target) => (await engine.goTo(target)) !== null,
    goToFraction: async (f) => void (await engine.goTo({ fraction: Number.isFinite(f) ? f : 0 })),
    setConfig(partial) {
      if (fixed) return;
      config = mergeLayoutConfig(config, partial);
      applyConfig();
    },
    getCover: () => getBookCover(book),
    addAnnotation: (a) => overlays.add(a),
    removeAnnotation: (cfi) => overlays.remove(cfi),
    clearSelection() {
      cursor = null;
      for (const { doc } of engine.contents()) doc.getSelection()?.removeAllRanges();
      emit('selection', null);
    },
    selectReadingWord,
    stepWordCursor(dir) {
      if (fixed) return null;
      if (!cursor || !cursor.node.isConnected) return selectReadingWord();
      const content = engine.contents().find((c) => c.doc === cursor?.doc);
      if (!content) return selectReadingWord();
      return selectWord(stepWord(content.doc, cursor, dir === -1 ? -1 : 1, locale), content.doc, content.index);
    },
    search: (query, opts = {}) => groupSearchResults(rawSearch(String(query ?? ''), opts ?? {})),
    clearSearch: () => overlays.clearSearch(),
    on(event, callback) {
      let set = subscribers.get(event);
      if (!set) subscribers.set(event, (set = new Set()));
      set.add(callback as (p: never) => void);
      return () => set.delete(callback as (p: never) => void);
    },
    extractText: () => (fixed ? (async function* () {})() : extractText(book)),
    extractSectionBlocks: (index = engine.currentIndex()) => (fixed ? Promise.resolve([]) : extractSectionBlocks(book, index)),
    get sectionCount() {
      return book.sections.length;
    },
    get sectionFractions() {
      return engine.weights.fractions.filter((f) => Number.isFinite(f));
    },
    async setMangaLayout(layout) {
      if (!fixed) return;
      const changed = !manga || manga.dir !== layout.dir || manga.spread !== layout.spread;
      manga = layout;
      if (!changed) {
        engine.renderer.setAttribute('zoom', layout.zoom === 'fit-width' ? 'fit-width' : 'fit-page');
        return;
      }
      const index = engine.currentIndex();
      const old = engine.renderer;
      try {
        old.destroy();
      } catch {
        // Nothing displayed yet.
      }
      old.remove();
      await engine.mount(options.container, (el) => applyManga(el, book, layout));
      await engine.goTo(index);
    },
    async getCurrentPageImage() {
      if (!fixed) return null;
      const page = comicPageRects(displayedPages())[0];
      if (page) return fetchBlob(page.key);
      const canvas = displayedPages()[0]?.doc.querySelector<HTMLCanvasElement>('#canvas canvas');
      return canvas ? canvasBlob(canvas) : null;
    },
    async getComicPageBlobs() {
      if (!fixed) return [];
      const out: Blob[] = [];
      for (const section of book.sections) {
        try {
          const loaded = await section.load();
          const src = typeof loaded === 'string' ? loaded : loaded?.src;
          if (!src) continue;
          const doc = new DOMParser().parseFromString(await (await fetch(src)).text(), 'text/html');
          const img = doc.querySelector('img')?.getAttribute('src');
          const blob = img ? await fetchBlob(img) : null;
          if (blob) out.push(blob);
        } catch {
          // A page that cannot be read is left out.
        }
      }
      return out;
    },
    getComicPageRects: () => (fixed ? comicPageRects(displayedPages()) : []),
    async getVisibleComicPages() {
      if (!fixed) return [];
      const out = [];
      for (const page of comicPageRects(displayedPages())) {
        const blob = await fetchBlob(page.key);
        if (blob) out.push({ ...page, blob });
      }
      return out;
    },
    getVisiblePdfPages: () => (fixed ? visiblePdfPages(displayedPages(), engine.currentIndex()) : []),
    async getPdfPageImage(key) {
      const canvas = fixed ? pdfCanvasFor(displayedPages(), engine.currentIndex(), key) : null;
      return canvas ? canvasBlob(canvas) : null;
    },
    async getPdfPageRegionImage(key, region) {
      const canvas = fixed ? pdfCanvasFor(displayedPages(), engine.currentIndex(), key) : null;
      return canvas ? cropCanvas(canvas, region) : null;
    },
    getCurrentIndex: () => engine.currentIndex(),
    cfisForSection: (index, spans) => (fixed ? Promise.resolve((spans ?? []).map(() => null)) : cfisForSection(book, index, spans)),
    locate: (cfi) => overlays.locate(cfi),
    tts,
    inlineTranslation,
    vocab,
    readingAids,
    wordWise,
    paragraphFocus,
    destroy() {
      overlays.stopLocate();
      paragraphFocus.disable();
      wordWise.teardown();
      readingAids.teardown();
      vocab.teardown();
      inlineTranslation.teardown();
      lifetime.abort();
      subscribers.clear();
      engine.destroy();
      try {
        book.destroy?.();
      } catch {
        // Closing the book frees what it can.
      }
      revokeGuarded();
    },
  };
  return handle;
}
