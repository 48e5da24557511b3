// How an EPUB package lays out each spine item: the book's rendition
// metadata, overridden item by item by the itemref's own properties
// (rendition:layout-*, rendition:flow-*, rendition:spread-*), and the side of
// a spread a page asks for (page-spread-*). Package text is the book's, so
// unknown values count as absent.

import type { RendererBook, SectionRendition } from './bookTypes';
import type { Flow } from './types';

export type PageSide = 'left' | 'right' | 'center';

export interface ItemRendition extends SectionRendition {
  /** The side of a spread the item asks for, if any. */
  pageSpread?: PageSide;
  /** The spread the item's own properties ask for, over the book's. */
  ownSpread?: SectionRendition['spread'];
  /** Whether the item asks to be centred across the spread. */
  alignXCenter: boolean;
}

/** The book-wide values, as the book's reader hands them over. */
export interface BookRendition {
  layout?: unknown;
  flow?: unknown;
  spread?: unknown;
}

const LAYOUTS = ['reflowable', 'pre-paginated'] as const;
const FLOWS = ['paginated', 'scrolled-continuous', 'scrolled-doc', 'auto'] as const;
// "portrait" is deprecated and means "both": a spread in every orientation.
const SPREADS = ['none', 'landscape', 'portrait', 'both', 'auto'] as const;

const oneOf = <T extends string>(values: readonly T[], value: unknown): T | undefined =>
  typeof value === 'string' && (values as readonly string[]).includes(value.trim()) ? (value.trim() as T) : undefined;

// Both the rendition: forms and the unprefixed page-spread-* ones, which
// came first and are still written.
const PAGE_SIDES: Record<string, PageSide> = {
  'page-spread-left': 'left',
  'page-spread-right': 'right',
  'page-spread-center': 'center',
  'rendition:page-spread-left': 'left',
  'rendition:page-spread-right': 'right',
  'rendition:page-spread-center': 'center',
};

/** The value of the first property of the form `prefix` + value, when it is one of `values`. */
function own<T extends string>(properties: string[], prefix: string, values: readonly T[]): T | undefined {
  for (const p of properties) if (p.startsWith(prefix)) return oneOf(values, p.slice(prefix.length));
  return undefined;
}

/** An itemref's rendition: its own properties where it has them, the book's elsewhere. */
export function readItemRendition(properties: readonly unknown[] | undefined, book: BookRendition): ItemRendition {
  const props = (properties ?? []).filter((p): p is string => typeof p === 'string').map((p) => p.trim());
  const side = props.map((p) => PAGE_SIDES[p]).find((s) => s !== undefined);
  const ownSpread = own(props, 'rendition:spread-', SPREADS);
  const out: ItemRendition = {
    layout: own(props, 'rendition:layout-', LAYOUTS) ?? oneOf(LAYOUTS, book.layout) ?? 'reflowable',
    flow: own(props, 'rendition:flow-', FLOWS) ?? oneOf(FLOWS, book.flow) ?? 'auto',
    spread: ownSpread ?? oneOf(SPREADS, book.spread) ?? 'auto',
    alignXCenter: props.includes('rendition:align-x-center'),
  };
  if (side) out.pageSpread = side;
  if (ownSpread) out.ownSpread = ownSpread;
  return out;
}

/** The reading mode a rendition:flow value asks for; null when it leaves it to the reader. */
export function flowOf(flow: unknown): Flow | null {
  const value = oneOf(FLOWS, flow);
  if (value === 'paginated') return 'paginated';
  return value === 'scrolled-continuous' || value === 'scrolled-doc' ? 'scrolled' : null;
}

export interface SpineResources {
  spine?: { idref?: string | null; properties?: string[] }[];
  getItemByID?(id: string): { href: string } | undefined;
}

/** Each EPUB spine item's section with what its itemref says; nothing for other books. */
export function spineItems(
  book: RendererBook & { resources?: SpineResources },
): { section: RendererBook['sections'][number]; rendition: ItemRendition }[] {
  const resources = book.resources;
  if (!Array.isArray(resources?.spine) || !resources.getItemByID) return [];
  const byHref = new Map(book.sections.map((s) => [String(s.id), s]));
  const out = [];
  for (const item of resources.spine) {
    const href = item.idref ? resources.getItemByID(item.idref)?.href : undefined;
    const section = href === undefined ? undefined : byHref.get(href);
    if (section) out.push({ section, rendition: readItemRendition(item.properties, book.rendition ?? {}) });
  }
  return out;
}

/** Notes on every EPUB section how its package lays it out. */
export function noteSectionRenditions(book: RendererBook & { resources?: SpineResources }): void {
  for (const { section, rendition } of spineItems(book)) {
    const { layout, flow, spread } = rendition;
    section.rendition = { layout, flow, spread };
  }
}
