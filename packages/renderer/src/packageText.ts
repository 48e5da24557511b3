// The language and direction an EPUB package gives its title and first
// creator, so an interface can set them the way the publisher wrote them
// (an Arabic title in an English book, say). Each element's own attribute
// counts first, then the metadata element's, then the package's.

import type { BookMetadata } from './types';

const DC_NS = 'http://purl.org/dc/elements/1.1/';
const XML_NS = 'http://www.w3.org/XML/1998/namespace';
const LANGUAGE_TAG = /^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8}){0,7}$/;
const DIRECTIONS = new Set(['ltr', 'rtl', 'auto']);

type TextFields = Pick<BookMetadata, 'titleLang' | 'titleDir' | 'authorLang' | 'authorDir'>;

function inherited(el: Element, read: (e: Element) => string | null): string | undefined {
  for (let e: Element | null = el; e; e = e.parentElement) {
    const value = read(e)?.trim();
    if (value) return value;
  }
  return undefined;
}

const langOf = (e: Element) => e.getAttributeNS(XML_NS, 'lang') ?? e.getAttribute('xml:lang');
const dirOf = (e: Element) => e.getAttribute('dir');

function textOf(el: Element | undefined): { lang?: string; dir?: 'ltr' | 'rtl' | 'auto' } {
  if (!el) return {};
  const lang = inherited(el, langOf);
  const dir = inherited(el, dirOf)?.toLowerCase();
  return {
    ...(lang && LANGUAGE_TAG.test(lang) ? { lang } : {}),
    ...(dir && DIRECTIONS.has(dir) ? { dir: dir as 'ltr' | 'rtl' | 'auto' } : {}),
  };
}

/** The title's and the first creator's language and direction, where the package gives them. */
export function packageTextFields(opf: Document | null | undefined): TextFields {
  const metadata = Array.from(opf?.documentElement?.children ?? []).find((e) => e.localName === 'metadata');
  const first = (name: string) =>
    Array.from(metadata?.children ?? []).find((e) => e.namespaceURI === DC_NS && e.localName === name);
  const title = textOf(first('title'));
  const author = textOf(first('creator'));
  const out: TextFields = {};
  if (title.lang) out.titleLang = title.lang;
  if (title.dir) out.titleDir = title.dir;
  if (author.lang) out.authorLang = author.lang;
  if (author.dir) out.authorDir = author.dir;
  return out;
}

/** The parsed package document an EPUB book keeps, if the book is one. */
export function packageDocumentOf(book: unknown): Document | null {
  const opf = (book as { resources?: { opf?: unknown } } | null)?.resources?.opf;
  return opf && typeof opf === 'object' && 'documentElement' in opf ? (opf as Document) : null;
}
