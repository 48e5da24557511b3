// Fixed-layout books (pre-paginated EPUB, comic archives, and the PDF
// adaptor's pages): pages shown one or two at a time, laid out as the
// reader's manga settings say, and captured as images.

import type { RendererBook } from './bookTypes';
import { comicPageRects, fetchBlob } from './capture';
import type { RendererElement } from './engine';
import { fitViewportsToView } from './fixedViewport';
import { reflowPagesInView } from './reflowingPages';
import {
  bookHandle,
  createBookSession,
  displayedPages,
  startBookSession,
  type BookSession,
  type LayoutParts,
} from './session/bookSession';
import { noPdfPages, noTextTools } from './session/inertParts';
import type { BookHandle, MangaLayout, OpenBookOptions } from './types';

/** How a kind of fixed-layout page is captured: the current page, and comic or PDF pages. */
export type PageCapture = (
  session: BookSession,
) => Pick<
  LayoutParts,
  | 'getCurrentPageImage'
  | 'getComicPageBlobs'
  | 'getComicPageRects'
  | 'getVisibleComicPages'
  | 'getVisiblePdfPages'
  | 'getPdfPageImage'
  | 'getPdfPageRegionImage'
>;

const zoomOf = (manga: MangaLayout) => (manga.zoom === 'fit-width' ? 'fit-width' : 'fit-page');

/**
 * Sets the direction, spreads and zoom the renderer reads when it opens the
 * book. A spread of "auto" leaves spreads as the book's own
 * `rendition:spread` says (`ownSpread`), and spreads wherever it is silent.
 */
function applyManga(el: RendererElement, book: RendererBook, manga: MangaLayout, ownSpread: string | undefined) {
  book.dir = manga.dir === 'rtl' ? 'rtl' : 'ltr';
  if (book.rendition) book.rendition.spread = manga.spread === 'auto' ? (ownSpread ?? 'auto') : manga.spread;
  el.setAttribute('zoom', zoomOf(manga));
}

/** Comic and pre-paginated EPUB pages: each shows one image. */
export const comicPages: PageCapture = ({ engine, book }) => ({
  async getCurrentPageImage() {
    const page = comicPageRects(displayedPages(engine))[0];
    return page ? fetchBlob(page.key) : null;
  },
  async getComicPageBlobs() {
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
  getComicPageRects: () => comicPageRects(displayedPages(engine)),
  async getVisibleComicPages() {
    const out = [];
    for (const page of comicPageRects(displayedPages(engine))) {
      const blob = await fetchBlob(page.key);
      if (blob) out.push({ ...page, blob });
    }
    return out;
  },
  ...noPdfPages(),
});

export async function openFixedLayoutBook(
  book: RendererBook,
  options: OpenBookOptions,
  capture: PageCapture = comicPages,
): Promise<BookHandle> {
  const session = createBookSession(book, options);
  const { engine } = session;
  let manga = options.manga;
  const ownSpread = book.rendition?.spread;
  // A new renderer: pages sized against the view, laid out as the manga settings say.
  const setUpRenderer = (el: RendererElement, layout: MangaLayout | undefined) => {
    fitViewportsToView(el);
    reflowPagesInView(el, book);
    if (layout) applyManga(el, book, layout, ownSpread);
  };
  await startBookSession(session, {
    setup: (el) => setUpRenderer(el, manga),
  });

  return bookHandle(session, {
    isFixedLayout: true,
    parts: {
      ...noTextTools(),
      async setMangaLayout(layout) {
        const changed = !manga || manga.dir !== layout.dir || manga.spread !== layout.spread;
        manga = layout;
        if (!changed) {
          engine.renderer.setAttribute('zoom', zoomOf(layout));
          return;
        }
        // Direction and spreads are read when the renderer opens the book: open it anew.
        const index = engine.currentIndex();
        const old = engine.renderer;
        try {
          old.destroy();
        } catch {
          // Nothing displayed yet.
        }
        old.remove();
        await engine.mount(options.container, (el) => setUpRenderer(el, layout));
        await engine.goTo(index);
      },
      ...capture(session),
    },
  });
}
