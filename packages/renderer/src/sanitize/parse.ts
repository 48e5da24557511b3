// Parses a section by its media type. XHTML that is not well formed, or
// whose root is not an XHTML html element, has errors in its markup: it is
// read as HTML only when asked to be lenient, as the book's reader does when
// it shows it. SVG has no such fallback.

import { SVG_NS, XHTML_NS } from './clean';

export type SectionKind = 'xhtml' | 'html' | 'svg';

/** Longest section text we parse; a longer one is reported broken. */
export const MAX_SECTION_CHARS = 64 * 1024 * 1024;

/** Longest parser message we pass on; past this it is cut. */
const MAX_MESSAGE_CHARS = 500;

const NOT_XHTML = 'The document is not an XHTML document: its root is not an XHTML html element.';

/** The kind a media type is parsed as, or null for anything that is not a document. */
export function sectionKind(type: string): SectionKind | null {
  const t = type.toLowerCase().split(';')[0]?.trim() ?? '';
  if (t === 'image/svg+xml') return 'svg';
  if (t === 'application/xhtml+xml' || t === 'application/xml' || t === 'text/xml') return 'xhtml';
  if (t === 'text/html') return 'html';
  return null;
}

const parserErrorOf = (doc: Document): Element | undefined => doc.getElementsByTagName('parsererror')[0];

const rootIs = (doc: Document, ns: string, name: string): boolean =>
  doc.documentElement?.namespaceURI === ns && doc.documentElement.localName === name;

/** The parser's message, as plain text of bounded length. */
function parserMessage(error: Element): string {
  // WebKit and Chromium wrap the message in headings of their own; it is the div.
  const detail = error.getElementsByTagName('div')[0] ?? error;
  const text = (detail.textContent ?? '').replace(/\s+/g, ' ').trim();
  return text.length > MAX_MESSAGE_CHARS ? `${text.slice(0, MAX_MESSAGE_CHARS)}…` : text;
}

export interface ParseOptions {
  /** Read XHTML with errors as HTML rather than report them. */
  lenient?: boolean;
}

/** The parser's message when `text` is XHTML with errors in its markup, else null. */
export function markupErrorOf(text: string): string | null {
  const parsed = parseSection(text, 'xhtml');
  return parsed && 'markupError' in parsed ? parsed.markupError : null;
}

export type ParsedSection = { doc: Document; kind: SectionKind } | { markupError: string };

/**
 * The parsed section and the kind it was read as, or the parser's message
 * for XHTML with errors; null when it cannot be read at all.
 */
export function parseSection(text: string, kind: SectionKind, options: ParseOptions = {}): ParsedSection | null {
  if (text.length > MAX_SECTION_CHARS) return null;
  const parser = new DOMParser();
  if (kind === 'svg') {
    const doc = parser.parseFromString(text, 'image/svg+xml');
    return parserErrorOf(doc) || !rootIs(doc, SVG_NS, 'svg') ? null : { doc, kind };
  }
  if (kind === 'xhtml') {
    const doc = parser.parseFromString(text, 'application/xhtml+xml');
    const error = parserErrorOf(doc);
    if (!error && rootIs(doc, XHTML_NS, 'html')) return { doc, kind };
    if (!options.lenient) return { markupError: error ? parserMessage(error) : NOT_XHTML };
  }
  return { doc: parser.parseFromString(text, 'text/html'), kind: 'html' };
}
