// Where a fixed-layout EPUB's pages sit in a spread. The book reader places
// pages marked page-spread-left and -right itself, and reads the book-wide
// rendition:spread; the rest of what the package says is settled here,
// before the renderer reads the book. A page shows alone, centred, when it
// asks for the centre (page-spread-center in either form, or
// rendition:align-x-center), when its itemref's own spread is "none", and
// when it reflows in a book of fixed pages. A book whose spread is "none" but
// some of whose pages ask for spreads of their own spreads those pages only.
// A spread the book sets for all its pages stays the reader's to override.

import type { RendererBook } from './bookTypes';
import { spineItems, type SpineResources } from './spineRendition';

export function placePagesInSpreads(book: RendererBook & { resources?: SpineResources }): void {
  const items = spineItems(book);
  const fixedBook = book.rendition?.layout === 'pre-paginated';
  const spreadAsked = items.map((i) => i.rendition.ownSpread).find((s) => s !== undefined && s !== 'none');
  // Spreads turned on for the pages that ask; the others keep the book's "none".
  const spreadsForSome = book.rendition?.spread === 'none' && spreadAsked !== undefined;
  for (const { section, rendition } of items) {
    const alone =
      rendition.alignXCenter ||
      (rendition.ownSpread ?? (spreadsForSome ? 'none' : undefined)) === 'none' ||
      (fixedBook && rendition.layout === 'reflowable');
    if (alone) section.pageSpread = 'center';
    else section.pageSpread ??= rendition.pageSpread;
  }
  if (spreadsForSome && book.rendition) book.rendition.spread = spreadAsked;
}
