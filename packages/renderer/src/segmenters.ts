// Locale-aware word and sentence segmentation, one segmenter per locale and
// granularity, and the pure choices made on top of them.

type Granularity = 'word' | 'sentence';
const cache = new Map<string, Intl.Segmenter>();

/** The book's language if the platform can segment it, else "en". */
export function segmenterLocale(lang: string | undefined): string {
  if (!lang) return 'en';
  try {
    const [canonical] = Intl.getCanonicalLocales(lang);
    if (canonical && Intl.Segmenter.supportedLocalesOf([canonical]).length) return canonical;
  } catch {
    // An invalid tag falls through to the default.
  }
  return 'en';
}

export function getSegmenter(locale: string, granularity: Granularity): Intl.Segmenter {
  const key = `${locale}\u0000${granularity}`;
  let s = cache.get(key);
  if (!s) {
    s = new Intl.Segmenter(locale, { granularity });
    cache.set(key, s);
  }
  return s;
}

export const LETTER = /\p{L}/u;

export interface TextSpan {
  start: number;
  end: number;
  text: string;
}

/**
 * The segment around `offset`: start <= offset <= end, preferring one whose
 * end lies beyond the offset (so a caret between two words picks the next).
 */
function segmentAt(segments: Iterable<Intl.SegmentData>, offset: number, wordsOnly: boolean): TextSpan | null {
  let fallback: TextSpan | null = null;
  for (const s of segments) {
    if (wordsOnly && !s.isWordLike) continue;
    const start = s.index;
    const end = s.index + s.segment.length;
    if (start > offset) break;
    if (offset <= end) {
      const span = { start, end, text: s.segment };
      if (end > offset) return span;
      fallback ??= span;
    }
  }
  return fallback;
}

/** The letter-bearing word at `offset` in `text`, or null. */
export function wordAt(text: string, offset: number, locale: string): TextSpan | null {
  const span = segmentAt(getSegmenter(locale, 'word').segment(text), offset, true);
  return span && LETTER.test(span.text) ? span : null;
}

/** The trimmed sentence containing `offset`; the whole trimmed text when none does. */
export function sentenceAt(text: string, offset: number, locale: string): string {
  if (text.trim() === '') return '';
  const span = segmentAt(getSegmenter(locale, 'sentence').segment(text), offset, false);
  return (span ? span.text : text).trim();
}

/** Letter-bearing words of `text` in order. */
export function lettersWords(text: string, locale: string): TextSpan[] {
  const out: TextSpan[] = [];
  for (const s of getSegmenter(locale, 'word').segment(text)) {
    if (s.isWordLike && LETTER.test(s.segment))
      out.push({ start: s.index, end: s.index + s.segment.length, text: s.segment });
  }
  return out;
}
