// A spine item that reflows inside a book of fixed pages. The fixed-layout
// renderer shows every section as a page of the size its viewport names,
// scaled to fit, and clips it. Such an item is given the view's size as its
// page (it already shows alone, see pageSpreads.ts), laid out at a readable
// measure, and scrolls when its text is longer than the view.

import type { RendererBook } from './bookTypes';

// The text's measure and margins, as the reader's own defaults for reflowable books.
const MAX_INLINE_PX = 720;
const MARGIN_PX = 44;

/** Has `el` (the fixed-layout renderer) show `book`'s reflowable sections as scrolling pages the size of the view. */
export function reflowPagesInView(el: HTMLElement, book: RendererBook): void {
  el.addEventListener('load', (e) => {
    const { doc, index } = (e as CustomEvent<{ doc?: Document; index?: number }>).detail ?? {};
    if (!doc || index === undefined || book.sections[index]?.rendition?.layout !== 'reflowable') return;
    const rect = el.getBoundingClientRect();
    if (!rect.width || !rect.height || !doc.head) return;
    // The renderer reads the first viewport meta right after this event.
    let meta = doc.querySelector('meta[name="viewport"]');
    if (!meta) {
      meta = doc.createElementNS(doc.documentElement.namespaceURI, 'meta');
      meta.setAttribute('name', 'viewport');
      doc.head.append(meta);
    }
    meta.setAttribute('content', `width=${Math.floor(rect.width)}, height=${Math.floor(rect.height)}`);
    // On the root and body themselves, as the reader sets the layout of reflowable sections.
    const root = (doc.documentElement as HTMLElement).style;
    root.setProperty('overflow-y', 'auto', 'important');
    root.setProperty('box-sizing', 'border-box', 'important');
    root.setProperty('padding', `${MARGIN_PX}px`, 'important');
    doc.body?.style.setProperty('max-width', `${MAX_INLINE_PX}px`, 'important');
    doc.body?.style.setProperty('margin', '0 auto', 'important');
    doc.defaultView?.frameElement?.removeAttribute('scrolling');
  });
}
