// Where a fixed-layout EPUB's pages sit in a spread. The book reader places
// pages marked page-spread-left, -right and -center itself; a page marked
// rendition:align-x-center is to be centred across the spread, so it is
// shown alone and centred, as a page-spread-center one is.

import type { RendererBook } from './bookTypes';

export interface SpineResources {
  spine?: { idref?: string | null; properties?: string[] }[];
  getItemByID?(id: string): { href: string } | undefined;
}

export function centreAlignedPages(book: RendererBook & { resources?: SpineResources }): void {
  const resources = book.resources;
  if (!Array.isArray(resources?.spine) || !resources.getItemByID) return;
  const byHref = new Map(book.sections.map((s) => [String(s.id), s]));
  for (const item of resources.spine) {
    if (!item.idref || !item.properties?.includes('rendition:align-x-center')) continue;
    const href = resources.getItemByID(item.idref)?.href;
    const section = href === undefined ? undefined : byHref.get(href);
    if (section && !section.pageSpread) section.pageSpread = 'center';
  }
}
