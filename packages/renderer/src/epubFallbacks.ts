// The EPUB reader's side of manifest fallbacks. Spine references are
// pointed at the item to show before the reader reads its package document,
// so the item shown is read from its own place with its own resources; links
// to the item it replaces are led to it. Images are swapped for their
// drawable fallback as the reader hands them over.

import type { RendererBook } from './bookTypes';
import { imageFallbacks, manifestItems, redirectSpine, type SpineFallbacks } from './manifestFallbacks';

const CONTAINER = 'META-INF/container.xml';
const CONTAINER_NS = 'urn:oasis:names:tc:opendocument:xmlns:container';

interface Loader {
  loadText(name: string): Promise<string | null>;
  loadBlob(name: string, type?: string): Promise<Blob | null> | Blob | null;
}

interface EpubBook extends RendererBook {
  resources?: { opf?: Document; getItemByID?(id: string): { href: string } | undefined };
}

const parseXml = (text: string): Document | null => {
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  return doc.getElementsByTagName('parsererror').length ? null : doc;
};

/** Where the container says the package document is, as the reader picks it. */
function packagePathOf(container: string): string | null {
  const doc = parseXml(container);
  const rootfile = Array.from(doc?.getElementsByTagNameNS(CONTAINER_NS, 'rootfile') ?? []).find(
    (el) => el.getAttribute('media-type') === 'application/oebps-package+xml',
  );
  return rootfile?.getAttribute('full-path') ?? null;
}

/**
 * `loader` with the package document's spine pointed at what can be shown,
 * and `apply`, which fits the opened book to it.
 */
export function withSpineFallbacks<L extends Loader>(loader: L): { loader: L; apply(book: EpubBook): void } {
  let packagePath: string | null = null;
  let found: SpineFallbacks = { replaced: new Map(), unshowable: new Set() };
  const loadText = async (name: string) => {
    const text = await loader.loadText(name);
    if (text === null) return text;
    if (name === CONTAINER) packagePath = packagePathOf(text);
    else if (name === packagePath) {
      const opf = parseXml(text);
      if (!opf) return text;
      found = redirectSpine(opf);
      if (found.replaced.size) return new XMLSerializer().serializeToString(opf);
    }
    return text;
  };
  return { loader: { ...loader, loadText }, apply: (book) => applySpineFallbacks(book, found) };
}

function applySpineFallbacks(book: EpubBook, found: SpineFallbacks): void {
  const hrefOf = (id: string) => book.resources?.getItemByID?.(id)?.href;
  const shownFor = new Map<string, string>();
  for (const [from, to] of found.replaced) {
    const a = hrefOf(from);
    const b = hrefOf(to);
    if (a && b) shownFor.set(a, b);
  }
  const unshowable = new Set(Array.from(found.unshowable, hrefOf));
  for (const section of book.sections) {
    if (!unshowable.has(String(section.id))) continue;
    section.load = async () => {
      throw new Error(`${section.id} is of a type that cannot be shown and names nothing to show instead`);
    };
    delete section.createDocument;
  }
  if (!shownFor.size) return;
  const shown = (path: string) => {
    try {
      return shownFor.get(decodeURI(path));
    } catch {
      return undefined;
    }
  };
  const resolveHref = book.resolveHref.bind(book);
  book.resolveHref = (href) => {
    const [path = '', hash] = href.split('#');
    const to = shown(path);
    return resolveHref(to ? encodeURI(to) + (hash === undefined ? '' : `#${hash}`) : href);
  };
  const splitTOCHref = book.splitTOCHref?.bind(book);
  if (splitTOCHref)
    book.splitTOCHref = (href) => {
      const parts = splitTOCHref(href);
      if (!Array.isArray(parts) || typeof parts[0] !== 'string') return parts;
      const to = shown(parts[0]);
      return to ? [to, ...parts.slice(1)] : parts;
    };
}

/** Hands over each image no webview draws as the fallback image it names. */
export function drawImageFallbacks(book: EpubBook, loader: Loader): void {
  const opf = book.resources?.opf;
  const target = book.transformTarget;
  if (!opf || !target) return;
  const drawn = new Map<string, { href: string; type: string }>();
  for (const [id, image] of imageFallbacks(manifestItems(opf))) {
    const from = book.resources?.getItemByID?.(id)?.href;
    const to = book.resources?.getItemByID?.(image.id)?.href;
    if (from && to) drawn.set(from, { href: to, type: image.mediaType });
  }
  if (!drawn.size) return;
  target.addEventListener('data', (e) => {
    const detail = (e as CustomEvent<{ name: string; data: unknown; type: unknown }>).detail;
    const image = drawn.get(detail.name);
    if (!image) return;
    detail.data = Promise.resolve(loader.loadBlob(image.href, image.type));
    detail.type = image.type;
  });
}
