// The search box's small query language (words and "quoted phrases") and the
// excerpt shown around a match.

export interface FtsQuery {
  terms: string[];
  phrases: string[];
}

export interface FtsSnippet {
  pre: string;
  match: string;
  post: string;
}

export const DEFAULT_SNIPPET_RADIUS = 60;
const ELLIPSIS = '…';
const QUOTED = /"([^"]*)"/g;
const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;

export function parseFtsQuery(text: string): FtsQuery {
  const phrases: string[] = [];
  const rest = text.replace(QUOTED, (_whole, inner: string) => {
    const phrase = inner.trim();
    if (phrase) phrases.push(phrase);
    return ' ';
  });
  const terms = rest
    .replace(/"/g, ' ')
    .split(/\s+/)
    .filter((term) => term !== '');
  return { terms, phrases };
}

export const isEmptyFtsQuery = (query: FtsQuery) => query.terms.length === 0 && query.phrases.length === 0;

/** What is ranked: the terms and the phrases' words together. */
export const ftsRankingText = (query: FtsQuery) => [...query.terms, ...query.phrases].join(' ');

/** True when `text` contains every phrase, ignoring case. */
export function chunkMatchesPhrases(text: string, phrases: readonly string[]): boolean {
  if (phrases.length === 0) return true;
  const lower = text.toLowerCase();
  return phrases.every((phrase) => lower.includes(phrase.toLowerCase()));
}

/** The text an excerpt centres on: the first phrase, else the longest term with a letter or digit, else the longest term. */
export function snippetNeedle(query: FtsQuery): string {
  const [phrase] = query.phrases;
  if (phrase) return phrase;
  const longest = (terms: readonly string[]) =>
    terms.reduce((best, term) => (term.length > best.length ? term : best), '');
  return longest(query.terms.filter((term) => LETTER_OR_DIGIT.test(term))) || longest(query.terms);
}

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/**
 * Up to `radius` code units either side of the first case-insensitive
 * occurrence of `needle`, never splitting a surrogate pair, with an ellipsis
 * where text was cut. Shown lower-cased when lower-casing changes the text's
 * length, since the match offsets are only valid in that text then.
 */
export function ftsSnippet(text: string, needle: string, radius = DEFAULT_SNIPPET_RADIUS): FtsSnippet | null {
  if (!needle) return null;
  const lower = text.toLowerCase();
  const lowerNeedle = needle.toLowerCase();
  const at = lower.indexOf(lowerNeedle);
  if (at < 0) return null;
  const shown = lower.length === text.length ? text : lower;
  const matchEnd = at + lowerNeedle.length;
  let start = Math.max(0, at - radius);
  if (start > 0 && isLowSurrogate(shown.charCodeAt(start))) start += 1;
  let end = Math.min(shown.length, matchEnd + radius);
  if (end < shown.length && isHighSurrogate(shown.charCodeAt(end - 1))) end -= 1;
  return {
    pre: (start > 0 ? ELLIPSIS : '') + shown.slice(start, at),
    match: shown.slice(at, matchEnd),
    post: shown.slice(matchEnd, end) + (end < shown.length ? ELLIPSIS : ''),
  };
}
