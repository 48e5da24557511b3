// How a displayed section is laid out, read the way the paginator reads it
// when the section loads: vertical text, right-to-left text, and what that
// means for the side a page turn goes to.

export interface SectionLayout {
  vertical: boolean;
  rtl: boolean;
}

/** The section's writing direction, or null for a document without a body. */
export function readSectionLayout(doc: Document): SectionLayout | null {
  const body = doc.body;
  const view = doc.defaultView;
  if (!body || !view) return null;
  const { writingMode, direction } = view.getComputedStyle(body);
  return {
    vertical: writingMode === 'vertical-rl' || writingMode === 'vertical-lr',
    rtl: body.dir === 'rtl' || direction === 'rtl' || doc.documentElement.dir === 'rtl',
  };
}

export const sameLayout = (a: SectionLayout | null, b: SectionLayout | null): boolean =>
  a?.vertical === b?.vertical && a?.rtl === b?.rtl;

/**
 * Which way pages progress on screen. Right-to-left and vertical text turn
 * to the left; otherwise the book's own progression holds unless the reader
 * forced a writing mode, which lays the text out left to right.
 */
export function pageDirection(
  layout: SectionLayout | null,
  bookDir: string | undefined,
  forcedWritingMode: boolean,
): 'ltr' | 'rtl' {
  if (layout?.rtl || layout?.vertical) return 'rtl';
  return !forcedWritingMode && bookDir === 'rtl' ? 'rtl' : 'ltr';
}

/**
 * Gives a section document without a language of its own the book's, so
 * hyphenation and language-bound font rules apply to it. Only attributes
 * change: positions in the document stay the same.
 */
export function lendLanguage(doc: Document, language: string | undefined): void {
  const root = doc.documentElement;
  if (!root || !language) return;
  if (root.hasAttribute('lang') || root.hasAttributeNS(XML_NS, 'lang') || root.hasAttribute('xml:lang')) return;
  root.setAttribute('lang', language);
}

const XML_NS = 'http://www.w3.org/XML/1998/namespace';
