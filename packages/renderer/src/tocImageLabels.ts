// Contents entries made only of an image (a drawn chapter title, a
// thumbnail) are labelled with the image's alt text, or else its title. The
// book reader labels entries with their text alone, so such entries come out
// empty; the navigation document (or the NCX) is read again here, walked in
// step with the reader's tree, and the empty labels filled with plain text.

const XHTML_NS = 'http://www.w3.org/1999/xhtml';
const NCX_NS = 'http://www.daisy.org/z3986/2005/ncx/';
const EPUB_NS = 'http://www.idpf.org/2007/ops';

const MAX_ENTRIES = 10_000;
const MAX_DEPTH = 16;
const MAX_IMAGES = 16;
const MAX_LABEL_CHARS = 500;

type Entry = { label?: unknown; subitems?: unknown };

const isEntry = (x: unknown): x is Entry => typeof x === 'object' && x !== null && !Array.isArray(x);
const squash = (s: string) => s.replace(/[\t\n\f\r ]+/g, ' ').trim();

/** The alt texts (or else titles) of the images inside `el`, as one plain string. */
export function imagesLabel(el: Element): string {
  const parts: string[] = [];
  for (const img of Array.from(el.getElementsByTagNameNS('*', 'img')).slice(0, MAX_IMAGES)) {
    const text = squash(img.getAttribute('alt') || img.getAttribute('title') || '');
    if (text) parts.push(text);
  }
  return parts.join(' ').slice(0, MAX_LABEL_CHARS);
}

/** Whether the root element declares `ns`, as its own namespace or a prefix's. */
function declares(doc: Document, ns: string): boolean {
  const root = doc.documentElement;
  if (!root) return false;
  return (
    root.namespaceURI === ns || Array.from(root.attributes).some((a) => a.name.startsWith('xmlns') && a.value === ns)
  );
}

/** Child lookups as the book reader makes them: by namespace only when the document declares it. */
function childrenIn(doc: Document, ns: string) {
  const useNs = declares(doc, ns);
  const is = (name: string) => (el: Element) => el.localName === name && (!useNs || el.namespaceURI === ns);
  return {
    child: (el: Element | undefined, name: string) => (el ? Array.from(el.children).find(is(name)) : undefined),
    children: (el: Element | undefined, name: string) => (el ? Array.from(el.children).filter(is(name)) : []),
    all: (name: string) => Array.from(doc.getElementsByTagName('*')).filter(is(name)),
  };
}

/**
 * Walks `items` beside the elements that made them: `list(parent)` gives the
 * elements of a level, `label(el)` the element holding an entry's label and
 * `sublist(el)` the parent of its subentries.
 */
function fillLevels(
  items: unknown,
  parent: Element | undefined,
  shape: {
    list(parent: Element | undefined): Element[];
    label(el: Element): Element | undefined;
    sublist(el: Element): Element | undefined;
  },
): void {
  let budget = MAX_ENTRIES;
  const walk = (level: unknown, at: Element | undefined, depth: number) => {
    if (!Array.isArray(level) || !at || depth > MAX_DEPTH) return;
    const els = shape.list(at);
    level.forEach((item, i) => {
      const el = els[i];
      if (budget-- <= 0 || !el || !isEntry(item)) return;
      const holder = shape.label(el);
      if (holder && !item.label) {
        const label = imagesLabel(holder);
        if (label) item.label = label;
      }
      walk(item.subitems, shape.sublist(el), depth + 1);
    });
  };
  walk(items, parent, 0);
}

/** Fills empty labels of `toc` from the `toc` nav of a navigation document; false when it has none. */
export function fillFromNav(toc: unknown, doc: Document): boolean {
  const { child, children, all } = childrenIn(doc, XHTML_NS);
  const nav = all('nav').find((n) => (n.getAttributeNS(EPUB_NS, 'type') ?? '').split(/\s/).includes('toc'));
  const ol = child(nav, 'ol');
  if (!ol) return false;
  fillLevels(toc, ol, {
    list: (ol) => children(ol, 'li'),
    label: (li) => child(li, 'a') ?? child(li, 'span'),
    sublist: (li) => child(li, 'ol'),
  });
  return true;
}

/** Fills empty labels of `toc` from an NCX's navigation map. */
export function fillFromNcx(toc: unknown, doc: Document): void {
  const { child, children } = childrenIn(doc, NCX_NS);
  fillLevels(toc, child(doc.documentElement ?? undefined, 'navMap'), {
    list: (parent) => children(parent, 'navPoint'),
    label: (point) => child(point, 'navLabel'),
    sublist: (point) => point,
  });
}

function hasEmptyLabel(items: unknown, depth = 0): boolean {
  if (!Array.isArray(items) || depth > MAX_DEPTH) return false;
  return items.some((item) => isEntry(item) && (!item.label || hasEmptyLabel(item.subitems, depth + 1)));
}

function parseXml(text: string | null): Document | null {
  if (!text) return null;
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  return doc.getElementsByTagName('parsererror').length ? null : doc;
}

/**
 * Labels the image-only entries of an EPUB's contents, reading the document
 * the reader took them from: the navigation document when it has a `toc`
 * nav, the NCX otherwise.
 */
export async function labelImageEntries(
  book: { toc?: unknown; resources?: { navPath?: string; ncxPath?: string } },
  loadText: (name: string) => Promise<string | null>,
): Promise<void> {
  if (!hasEmptyLabel(book.toc)) return;
  const { navPath, ncxPath } = book.resources ?? {};
  try {
    const nav = navPath ? parseXml(await loadText(navPath)) : null;
    if (nav && fillFromNav(book.toc, nav)) return;
    const ncx = ncxPath ? parseXml(await loadText(ncxPath)) : null;
    if (ncx) fillFromNcx(book.toc, ncx);
  } catch {
    // Entries stay as the reader made them.
  }
}
