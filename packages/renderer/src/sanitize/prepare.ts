// The one preparation every book document goes through before anyone sees
// it: the document the reader shows and the document search, text
// extraction and CFIs are computed from. Both come out as the same tree, so
// a position means the same in either.

import { cleanDocument, XHTML_NS } from './clean';
import { markupErrorPage, svgPage } from './pages';
import { parseSection, type SectionKind } from './parse';
import { showScriptFallbacks } from './scriptFallbacks';

export const MEDIA_TYPES: Record<SectionKind, DOMParserSupportedType> = {
  xhtml: 'application/xhtml+xml',
  html: 'text/html',
  svg: 'image/svg+xml',
};

const BROKEN_MESSAGE = 'This part of the book could not be shown.';

// An HTML document's serialisation can parse into a different tree; a few
// rounds of serialising, parsing and cleaning settle it, or it is refused.
const MAX_HTML_ROUNDS = 3;

export interface PreparedDocument {
  doc: Document;
  kind: SectionKind;
  /** The section could not be read; `doc` says so instead. */
  broken: boolean;
  /** The parser's message for XHTML with errors; `doc` is the page reporting it. */
  markupError?: string;
}

export interface PreparedText {
  text: string;
  type: string;
  broken: boolean;
  markupError?: string;
}

export interface PrepareOptions {
  /**
   * The text is an XML serialisation of an HTML document (the book's reader
   * makes these), whose escaped style sheets an HTML parser reads literally.
   */
  serialisedHtml?: boolean;
  /** Read XHTML with errors as HTML instead of reporting them. */
  lenient?: boolean;
  /** The SVG is a section of its own, shown on a page that holds the drawing. */
  svgAsPage?: boolean;
}

/** Puts the policy first in the document's head, making the head when there is none. */
export function insertPolicy(doc: Document, csp: string): void {
  const root = doc.documentElement;
  if (!root || root.namespaceURI !== XHTML_NS || root.localName !== 'html') return;
  let head = doc.head;
  if (!head) {
    head = doc.createElementNS(XHTML_NS, 'head') as HTMLHeadElement;
    root.insertBefore(head, root.firstChild);
  }
  const meta = doc.createElementNS(XHTML_NS, 'meta');
  meta.setAttribute('http-equiv', 'Content-Security-Policy');
  meta.setAttribute('content', csp);
  head.insertBefore(meta, head.firstChild);
}

function brokenDocument(csp: string): PreparedDocument {
  const doc = document.implementation.createHTMLDocument('');
  const p = doc.createElement('p');
  p.textContent = BROKEN_MESSAGE;
  doc.body.append(p);
  insertPolicy(doc, csp);
  return { doc, kind: 'html', broken: true };
}

function unescapeStyles(doc: Document): void {
  for (const style of Array.from(doc.getElementsByTagName('style'))) {
    const text = style.textContent ?? '';
    if (!text.includes('&')) continue;
    style.textContent = text.replace(/&(lt|gt|amp);/g, (_, name: string) =>
      name === 'lt' ? '<' : name === 'gt' ? '>' : '&',
    );
  }
}

function parseAndClean(text: string, kind: SectionKind, options: PrepareOptions): PreparedDocument | null {
  const parsed = parseSection(text, kind, options);
  if (!parsed) return null;
  if ('markupError' in parsed)
    return { doc: markupErrorPage(parsed.markupError), kind: 'html', broken: true, markupError: parsed.markupError };
  if (parsed.kind === 'html' && options.serialisedHtml) unescapeStyles(parsed.doc);
  showScriptFallbacks(parsed.doc);
  cleanDocument(parsed.doc);
  // The page is made after cleaning, which would take its marker for the book's.
  if (parsed.kind === 'svg' && options.svgAsPage) return { doc: svgPage(parsed.doc), kind: 'xhtml', broken: false };
  return { ...parsed, broken: false };
}

/** The document search and positions are computed from: cleaned, with the policy in its head. */
export function prepareSectionDocument(
  text: string,
  kind: SectionKind,
  csp: string,
  options: PrepareOptions = {},
): PreparedDocument {
  const prepared = parseAndClean(text, kind, options);
  if (!prepared) return brokenDocument(csp);
  insertPolicy(prepared.doc, csp);
  return prepared;
}

function serialiseHtml(doc: Document): string {
  const xml = new XMLSerializer();
  let out = '';
  for (const node of Array.from(doc.childNodes)) {
    if (node.nodeType === Node.DOCUMENT_TYPE_NODE) out += xml.serializeToString(node);
    else if (node.nodeType === Node.ELEMENT_NODE) out += (node as Element).outerHTML;
    else if (node.nodeType === Node.COMMENT_NODE) out += `<!--${(node as Comment).data}-->`;
  }
  return out;
}

export const serialise = (doc: Document, kind: SectionKind): string =>
  kind === 'html' ? serialiseHtml(doc) : new XMLSerializer().serializeToString(doc);

/** The page shown in place of a section that cannot be read or shown. */
export function brokenSectionText(csp: string): PreparedText {
  return { text: serialise(brokenDocument(csp).doc, 'html'), type: MEDIA_TYPES.html, broken: true };
}

/** The text the reader shows: what `prepareSectionDocument` makes, serialised. */
export function prepareSectionText(
  text: string,
  kind: SectionKind,
  csp: string,
  options: PrepareOptions = {},
): PreparedText {
  const broken = () => brokenSectionText(csp);
  const prepared = parseAndClean(text, kind, options);
  if (!prepared) return broken();
  let { doc } = prepared;
  if (prepared.markupError !== undefined) {
    insertPolicy(doc, csp);
    return { text: serialise(doc, 'html'), type: MEDIA_TYPES.html, broken: true, markupError: prepared.markupError };
  }
  if (prepared.kind === 'html') {
    // What the frame will parse must need no cleaning of its own.
    for (let round = 1; ; round++) {
      const again = new DOMParser().parseFromString(serialiseHtml(doc), 'text/html');
      const changes = cleanDocument(again);
      doc = again;
      if (changes === 0) break;
      if (round === MAX_HTML_ROUNDS) return broken();
    }
  }
  insertPolicy(doc, csp);
  return { text: serialise(doc, prepared.kind), type: MEDIA_TYPES[prepared.kind], broken: false };
}
