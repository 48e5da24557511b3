// How an EPUB's sections are shown and read. A section's document for
// search, text and positions is prepared exactly as the one shown, so both
// are one tree and a CFI means the same in each.
//
// - An SVG section of a reflowable book is shown on a page holding its
//   drawing: the paginator lays out only documents with a body, and waits
//   forever on any other.
// - An XHTML section with errors in its markup shows a page with the
//   parser's message, until it is chosen to be shown anyway; from then on it
//   is read as HTML, the way the book's reader shows it, both on screen and
//   in the documents made for search, text and positions. The choice lasts
//   as long as the open book.

import type { RendererBook, RendererSection } from './bookTypes';
import { sectionCsp } from './csp';
import { MarkupError } from './errors';
import { markupErrorOf, prepareSectionDocument, prepareSectionText, sectionKind, type SectionKind } from './sanitize';

export interface EpubItems {
  getItemByHref?(href: string): { href: string; mediaType: string } | undefined;
}

interface Loader {
  loadText(name: string): Promise<string | null>;
}

/** Our own page URLs of each section, revoked when the section unloads or the book closes. */
class SectionPages {
  private urls = new Map<RendererSection, string[]>();

  make(section: RendererSection, text: string, type: string): string {
    const url = URL.createObjectURL(new Blob([text], { type }));
    this.urls.set(section, [...(this.urls.get(section) ?? []), url]);
    return url;
  }

  revoke(section: RendererSection): void {
    for (const url of this.urls.get(section) ?? []) URL.revokeObjectURL(url);
    this.urls.delete(section);
  }

  revokeAll(): void {
    for (const section of Array.from(this.urls.keys())) this.revoke(section);
  }
}

const csp = () => sectionCsp(location.origin);

/** Shows the drawing the reader made a URL for on a page of our own. */
function showOnPage(section: RendererSection, pages: SectionPages): void {
  const load = section.load.bind(section);
  section.load = async () => {
    const loaded = await load();
    if (typeof loaded !== 'string') return loaded;
    const drawing = await (await fetch(loaded)).text();
    const page = prepareSectionText(drawing, 'svg', csp(), { svgAsPage: true });
    return pages.make(section, page.text, page.type);
  };
}

/** Shows the report page instead of the section while its markup has errors and it is not shown anyway. */
function reportMarkupErrors(
  section: RendererSection,
  read: () => Promise<string>,
  lenient: () => boolean,
  pages: SectionPages,
): void {
  const load = section.load.bind(section);
  // The markup never changes: it is checked once, on the first load.
  let report: Promise<string | null> | null = null;
  section.load = async () => {
    if (!lenient()) {
      report ??= read().then((text) =>
        markupErrorOf(text) === null ? null : prepareSectionText(text, 'xhtml', csp()).text,
      );
      const page = await report;
      if (page !== null) return pages.make(section, page, 'text/html');
    }
    return load();
  };
}

/**
 * Prepares each section of an EPUB read by the book's reader; returns a
 * function releasing the pages made for them.
 */
export function prepareEpubSections(book: RendererBook & { resources?: EpubItems }, loader: Loader): () => void {
  const pages = new SectionPages();
  // The fixed-layout renderer shows SVG documents as they are, sized by their viewBox.
  const svgAsPage = book.rendition?.layout !== 'pre-paginated';
  for (const section of book.sections) {
    // Taken now: the reader notes XHTML it reads as HTML on the item.
    const item = book.resources?.getItemByHref?.(String(section.id));
    const kind: SectionKind | null = item ? sectionKind(item.mediaType) : null;
    if (!item || !kind) continue;
    const read = async () => {
      const text = await loader.loadText(item.href);
      if (text === null) throw new Error(`Section ${item.href} is missing from the book`);
      return text;
    };
    let lenient = false;
    section.createDocument = async () => {
      const prepared = prepareSectionDocument(await read(), kind, csp(), { lenient, svgAsPage });
      if (prepared.markupError !== undefined) throw new MarkupError(item.href, prepared.markupError);
      return prepared.doc;
    };
    if (kind === 'svg' && svgAsPage) showOnPage(section, pages);
    if (kind === 'xhtml') {
      reportMarkupErrors(section, read, () => lenient, pages);
      section.showLeniently = () => {
        lenient = true;
      };
    }
    const unload = section.unload?.bind(section);
    section.unload = () => {
      pages.revoke(section);
      unload?.();
    };
  }
  return () => pages.revokeAll();
}
