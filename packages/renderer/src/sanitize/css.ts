// Prepares a style sheet, a style attribute or an SVG presentation value for
// the page. It takes every reference to something outside the book out: the
// section policy already blocks such loads inside the section, but the
// renderer copies a section's background into our own document, where no
// section policy applies. And it spells the `-epub-` properties publishers
// still use the way the engine understands them.
//
// A small CSS tokenizer rather than a pattern: escapes may spell `url` and
// the URL itself, and image-set() and @import take plain strings. One pass,
// no recursion, linear in the text.

import { epubProperty } from './epubProperties';
import { isLocalUrl } from './urls';

/** What an outside reference becomes: a valid URL that loads nothing. */
export const NEUTRAL_URL = 'about:invalid';

// Functions whose string arguments are URLs.
const URL_STRING_FUNCTIONS = new Set(['url', 'src', 'image', 'image-set', 'cross-fade']);

const isNameChar = (c: string): boolean => /[A-Za-z0-9_-]/.test(c) || c.charCodeAt(0) > 0x7f;
const isHex = (c: string): boolean => /[0-9A-Fa-f]/.test(c);
const isSpace = (c: string | undefined): boolean => c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f';

interface Read {
  value: string;
  end: number;
}

/** Reads an escape starting at the backslash `css[i]`; the caller knows one is valid there. */
function readEscape(css: string, i: number): Read {
  let j = i + 1;
  if (!isHex(css[j] ?? '')) return { value: css[j] ?? '\ufffd', end: j + 1 };
  let hex = '';
  while (hex.length < 6 && isHex(css[j] ?? '')) hex += css[j++];
  if (css[j] === '\r' && css[j + 1] === '\n') j += 2;
  else if (isSpace(css[j])) j += 1;
  const code = Number.parseInt(hex, 16);
  const valid = code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
  return { value: valid ? String.fromCodePoint(code) : '\ufffd', end: j };
}

const startsEscape = (css: string, i: number): boolean => css[i] === '\\' && css[i + 1] !== '\n' && i + 1 < css.length;

function readName(css: string, i: number): Read {
  let value = '';
  let j = i;
  for (;;) {
    const c = css[j] ?? '';
    if (c && isNameChar(c)) {
      value += c;
      j++;
    } else if (startsEscape(css, j)) {
      const e = readEscape(css, j);
      value += e.value;
      j = e.end;
    } else return { value, end: j };
  }
}

/** Reads a quoted string from its opening quote; an unescaped newline or the end closes it. */
function readString(css: string, i: number): Read {
  const quote = css[i];
  let value = '';
  let j = i + 1;
  while (j < css.length) {
    const c = css[j] as string;
    if (c === quote) return { value, end: j + 1 };
    if (c === '\n') return { value, end: j };
    if (c === '\\') {
      if (css[j + 1] === '\n') j += 2;
      else if (j + 1 >= css.length) j++;
      else {
        const e = readEscape(css, j);
        value += e.value;
        j = e.end;
      }
      continue;
    }
    value += c;
    j++;
  }
  return { value, end: j };
}

/** Reads an unquoted url( argument up to and including its closing parenthesis. */
function readBareUrl(css: string, i: number): Read {
  let value = '';
  let j = i;
  while (j < css.length && css[j] !== ')') {
    if (startsEscape(css, j)) {
      const e = readEscape(css, j);
      value += e.value;
      j = e.end;
    } else value += css[j++];
  }
  return { value: value.trim(), end: Math.min(j + 1, css.length) };
}

function isColonNext(css: string, i: number): boolean {
  let j = i;
  while (isSpace(css[j])) j++;
  return css[j] === ':';
}

const vendorless = (name: string): string => name.toLowerCase().replace(/^-[a-z]+-/, '');

export function prepareCss(css: string): string {
  const out: string[] = [];
  let copied = 0;
  const replace = (from: number, to: number, text: string) => {
    out.push(css.slice(copied, from), text);
    copied = to;
  };
  // Names of the open functions; an empty name is a plain parenthesis.
  const open: string[] = [];
  let inImport = false;
  // Whether the next name may start a declaration (style attributes start with one),
  // and the value keywords of the declaration being read that change with its name.
  let declarationStart = true;
  let valueKeywords: Readonly<Record<string, string>> | null = null;
  let i = 0;
  while (i < css.length) {
    const c = css[i] as string;
    if (c === '/' && css[i + 1] === '*') {
      const end = css.indexOf('*/', i + 2);
      i = end < 0 ? css.length : end + 2;
    } else if (c === '"' || c === "'") {
      const s = readString(css, i);
      const inUrlFunction = URL_STRING_FUNCTIONS.has(open.at(-1) ?? '');
      if ((inUrlFunction || (inImport && open.length === 0)) && !isLocalUrl(s.value))
        replace(i, s.end, `"${NEUTRAL_URL}"`);
      i = s.end;
    } else if (c === '@') {
      const name = readName(css, i + 1);
      if (name.value.toLowerCase() === 'import') inImport = true;
      declarationStart = false;
      i = Math.max(name.end, i + 1);
    } else if (c === ';' || c === '{' || c === '}') {
      inImport = false;
      open.length = 0;
      declarationStart = c !== '}';
      valueKeywords = null;
      i++;
    } else if (c === '(') {
      open.push('');
      i++;
    } else if (c === ')') {
      open.pop();
      i++;
    } else if (isNameChar(c) || startsEscape(css, i)) {
      const name = readName(css, i);
      const startsDeclaration = declarationStart;
      declarationStart = false;
      if (css[name.end] !== '(') {
        const lower = name.value.toLowerCase();
        const property = startsDeclaration ? epubProperty(lower) : undefined;
        if (property && isColonNext(css, name.end)) {
          replace(i, name.end, property.name);
          valueKeywords = property.values ?? null;
        } else if (valueKeywords && Object.hasOwn(valueKeywords, lower)) {
          replace(i, name.end, valueKeywords[lower] as string);
        }
        i = name.end;
        continue;
      }
      const fn = vendorless(name.value);
      let arg = name.end + 1;
      while (isSpace(css[arg])) arg++;
      if (fn === 'url' && css[arg] !== '"' && css[arg] !== "'") {
        const url = readBareUrl(css, arg);
        if (!isLocalUrl(url.value)) replace(i, url.end, `url("${NEUTRAL_URL}")`);
        i = url.end;
      } else {
        open.push(fn);
        i = name.end + 1;
      }
    } else i++;
  }
  if (copied === 0) return css;
  out.push(css.slice(copied));
  return out.join('');
}
