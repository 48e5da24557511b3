// The contents as the sidebar lists them. The table comes from the book, so
// it is cut to a size a list can show and never trusted to be shallow.

export interface TocSource {
  label: string;
  href: string;
  subitems?: TocSource[];
}

export interface TocEntry {
  /** Stable within one table: the entry's place in reading order. */
  id: number;
  label: string;
  /** Empty for an entry that leads nowhere; the sidebar shows it but cannot go there. */
  href: string;
  depth: number;
}

export const MAX_TOC_ENTRIES = 3000;
export const MAX_TOC_DEPTH = 8;
const MAX_LABEL_LENGTH = 300;

/**
 * The table flattened in reading order with each entry's depth. Entries
 * deeper than `MAX_TOC_DEPTH` are shown at that depth; past
 * `MAX_TOC_ENTRIES` the rest is left out.
 */
export function flattenToc(items: readonly TocSource[]): TocEntry[] {
  const entries: TocEntry[] = [];
  // A stack rather than recursion: a hostile table may nest thousands deep.
  const stack: { item: TocSource; depth: number }[] = [...items].reverse().map((item) => ({ item, depth: 0 }));
  while (stack.length > 0 && entries.length < MAX_TOC_ENTRIES) {
    const { item, depth } = stack.pop() as { item: TocSource; depth: number };
    const label = typeof item.label === 'string' ? item.label.replace(/\s+/g, ' ').trim() : '';
    entries.push({
      id: entries.length,
      label: label.slice(0, MAX_LABEL_LENGTH),
      href: typeof item.href === 'string' ? item.href : '',
      depth: Math.min(depth, MAX_TOC_DEPTH),
    });
    const children = Array.isArray(item.subitems) ? item.subitems : [];
    for (let i = children.length - 1; i >= 0; i--) stack.push({ item: children[i] as TocSource, depth: depth + 1 });
  }
  return entries;
}

/** The entry of the current position: the first with its href, else the first with its non-empty label. */
export function currentTocEntry(
  entries: readonly TocEntry[],
  at: { tocHref?: string; tocLabel?: string } | undefined,
): TocEntry | undefined {
  if (!at) return undefined;
  const byHref = at.tocHref ? entries.find((entry) => entry.href === at.tocHref) : undefined;
  if (byHref) return byHref;
  const label = at.tocLabel?.replace(/\s+/g, ' ').trim();
  return label ? entries.find((entry) => entry.label === label) : undefined;
}
