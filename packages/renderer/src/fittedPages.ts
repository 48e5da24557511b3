// A pre-paginated spine item inside a reflowable book. The paginator lays
// every section out as text in columns; such an item is a page designed at
// one size, so it is shown whole as one page: laid out at the size its
// viewport names and zoomed to fit one column (in the scrolled flow, the
// strip's width and the view's height), without the reader's text styles.

import type { RendererBook } from './bookTypes';
import type { BookEngine } from './engine';
import { viewportSize, type PageSize } from './fixedViewport';

/** The size a fixed page is designed at: its viewport meta, its SVG view box, or the book's viewport. */
export function fixedPageSize(doc: Document, bookViewport: unknown, view: PageSize): PageSize | null {
  const meta = doc.querySelector('meta[name="viewport"]')?.getAttribute('content');
  if (meta) return viewportSize(meta, view);
  const root = doc.documentElement;
  if (root?.localName === 'svg') {
    const [, , width, height] = (root.getAttribute('viewBox') ?? '')
      .trim()
      .split(/[\s,]+/)
      .map(Number);
    return width && height && width > 0 && height > 0 ? { width, height } : null;
  }
  if (typeof bookViewport === 'string') return viewportSize(bookViewport, view);
  const size = bookViewport as Partial<PageSize> | undefined;
  return size && Number(size.width) > 0 && Number(size.height) > 0
    ? { width: Number(size.width), height: Number(size.height) }
    : null;
}

/** The box a page has in the paginator's current layout of `doc`, read from the styles it set. */
function pageBox(doc: Document, scrolledHeight: number): PageSize | null {
  const root = (doc.documentElement as HTMLElement).style;
  const body = doc.body?.style;
  const columns = Number.parseFloat(root.getPropertyValue('column-width'));
  const box = Number.isFinite(columns)
    ? { width: columns, height: Number.parseFloat(root.getPropertyValue('height')) }
    : { width: Number.parseFloat(body?.getPropertyValue('max-width') ?? ''), height: scrolledHeight };
  return box.width > 0 && box.height > 0 ? box : null;
}

const setImportant = (el: Element, styles: Record<string, string>) => {
  const { style } = el as HTMLElement;
  for (const [name, value] of Object.entries(styles)) style.setProperty(name, value, 'important');
};

/** Shows each pre-paginated section of a reflowable `book` as one page fitted to the view. */
export function fitFixedPages(engine: BookEngine, book: RendererBook): void {
  engine.on('load', ({ doc, index }) => {
    if (book.sections[index]?.rendition?.layout !== 'pre-paginated' || !doc.body) return;
    const renderer = engine.renderer;
    const page = fixedPageSize(doc, book.rendition?.viewport, renderer.getBoundingClientRect());
    if (!page) return;
    // The reader's text styles are the two sheets the paginator put first and
    // last in the head, just before this event; a fixed page keeps its own.
    for (const sheet of [doc.head?.firstElementChild, doc.head?.lastElementChild])
      if (sheet?.localName === 'style') sheet.setAttribute('media', 'not all');
    let zoom = 0;
    const fit = () => {
      const box = pageBox(doc, renderer.size ?? 0);
      if (!box) return;
      const next = Math.min(box.width / page.width, box.height / page.height);
      setImportant(doc.body, {
        width: `${page.width}px`,
        height: `${page.height}px`,
        zoom: String(next),
        margin: '0 auto',
        padding: '0',
        position: 'relative',
        overflow: 'hidden',
      });
      if (next !== zoom) {
        zoom = next;
        // Measured again with the page at its fitted size: one page.
        renderer.render?.();
      }
      // The paginator caps images to the column; on a fixed page they keep their designed size.
      for (const el of Array.from(doc.body.querySelectorAll('img, svg, video')))
        setImportant(el, { 'max-width': 'none', 'max-height': 'none' });
    };
    // The paginator sets the root's layout styles and caps the images each
    // time it lays the section out (at load, on resize, on new settings); the
    // page is fitted after each. What the fitting itself changes is not
    // watched, so it never calls itself.
    const observer = new MutationObserver(() => {
      observer.disconnect();
      try {
        fit();
      } finally {
        watch();
      }
    });
    const watch = () =>
      observer.observe(doc.documentElement, { attributes: true, attributeFilter: ['style'], subtree: true });
    watch();
  });
}
