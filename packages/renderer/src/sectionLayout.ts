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

const XML_NS = 'http://www.w3.org/XML/1998/namespace';

// Languages written right to left, by primary subtag.
const RTL_LANGUAGES = new Set(['ar', 'arc', 'ckb', 'dv', 'fa', 'he', 'iw', 'ku', 'ps', 'sd', 'syr', 'ug', 'ur', 'yi']);

/** Whether a language tag names a language written right to left (a script subtag decides when given). */
export function isRtlLanguage(tag: string | undefined | null): boolean {
  if (typeof tag !== 'string') return false;
  const parts = tag.trim().toLowerCase().split(/[-_]/);
  const script = parts.find((p, i) => i > 0 && p.length === 4);
  if (script) return ['arab', 'hebr', 'thaa', 'syrc', 'nkoo', 'adlm', 'rohg'].includes(script);
  return RTL_LANGUAGES.has(parts[0] ?? '');
}

const ownLanguage = (root: Element): string | null =>
  root.getAttribute('lang') ?? root.getAttributeNS(XML_NS, 'lang') ?? root.getAttribute('xml:lang');

/**
 * Gives a section document without a language of its own the book's, so
 * hyphenation and language-bound font rules apply to it, and a document in a
 * right-to-left language that states no direction that direction, so its
 * text and its pages run right to left. Only attributes change: positions
 * in the document stay the same.
 */
export function lendLanguage(doc: Document, language: string | undefined): void {
  const root = doc.documentElement;
  if (!root) return;
  if (language && ownLanguage(root) === null) root.setAttribute('lang', language);
  if (root.hasAttribute('dir') || doc.body?.hasAttribute('dir')) return;
  if (isRtlLanguage(ownLanguage(root))) root.setAttribute('dir', 'rtl');
}
