// Parses a section by its media type. XHTML that is not well formed, or
// whose root is not an XHTML html element, is read as HTML instead, as the
// book's reader does when it shows it; SVG has no such fallback.

import { SVG_NS, XHTML_NS } from './clean';

export type SectionKind = 'xhtml' | 'html' | 'svg';

/** Longest section text we parse; a longer one is reported broken. */
export const MAX_SECTION_CHARS = 64 * 1024 * 1024;

/** The kind a media type is parsed as, or null for anything that is not a document. */
export function sectionKind(type: string): SectionKind | null {
  const t = type.toLowerCase().split(';')[0]?.trim() ?? '';
  if (t === 'image/svg+xml') return 'svg';
  if (t === 'application/xhtml+xml' || t === 'application/xml' || t === 'text/xml') return 'xhtml';
  if (t === 'text/html') return 'html';
  return null;
}

const hasParserError = (doc: Document): boolean => doc.getElementsByTagName('parsererror').length > 0;

const rootIs = (doc: Document, ns: string, name: string): boolean =>
  doc.documentElement?.namespaceURI === ns && doc.documentElement.localName === name;

/** The parsed section and the kind it was read as; null when it cannot be read at all. */
export function parseSection(text: string, kind: SectionKind): { doc: Document; kind: SectionKind } | null {
  if (text.length > MAX_SECTION_CHARS) return null;
  const parser = new DOMParser();
  if (kind === 'svg') {
    const doc = parser.parseFromString(text, 'image/svg+xml');
    return hasParserError(doc) || !rootIs(doc, SVG_NS, 'svg') ? null : { doc, kind };
  }
  if (kind === 'xhtml') {
    const doc = parser.parseFromString(text, 'application/xhtml+xml');
    if (!hasParserError(doc) && rootIs(doc, XHTML_NS, 'html')) return { doc, kind };
  }
  return { doc: parser.parseFromString(text, 'text/html'), kind: 'html' };
}
