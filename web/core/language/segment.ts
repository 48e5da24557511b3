// Word and sentence boundaries for every language come from the platform's
// locale-aware segmenter; this module is the one place that creates them.

import { AUTO_LANG, normalizeLangCode } from './normalizeLangCode';

export interface WordToken {
  /** UTF-16 offsets into the segmented text, end exclusive. */
  start: number;
  end: number;
  surface: string;
}

export interface SentenceSegment {
  /** UTF-16 offsets of the trimmed sentence, end exclusive. */
  start: number;
  end: number;
  text: string;
}

type Granularity = 'word' | 'sentence';

/**
 * Book and card languages are untrusted text, so neither cache may grow with
 * the tags it is asked for: segmenters are kept per resolved locale (every
 * unsupported tag shares the "en" one) and both maps drop their least
 * recently used entry beyond these sizes.
 */
export const MAX_CACHED_SEGMENTERS = 32;
export const MAX_CACHED_LOCALE_TAGS = 128;

const FALLBACK_LOCALE = 'en';

class BoundedCache<V> {
  private readonly entries = new Map<string, V>();
  constructor(private readonly limit: number) {}

  get size(): number {
    return this.entries.size;
  }

  get(key: string): V | undefined {
    const value = this.entries.get(key);
    if (value !== undefined) {
      // Re-inserting moves the key to the young end of the map's order.
      this.entries.delete(key);
      this.entries.set(key, value);
    }
    return value;
  }

  set(key: string, value: V): void {
    this.entries.delete(key);
    this.entries.set(key, value);
    if (this.entries.size > this.limit) {
      const oldest = this.entries.keys().next().value;
      if (oldest !== undefined) this.entries.delete(oldest);
    }
  }
}

const localeOfTag = new BoundedCache<string>(MAX_CACHED_LOCALE_TAGS);
const segmenters = new BoundedCache<Intl.Segmenter>(MAX_CACHED_SEGMENTERS);

/** The language handed to the segmenter: Chinese of either script as "zh", no language as "en". */
export function segmenterLanguage(lang: string | null | undefined): string {
  const code = normalizeLangCode(lang);
  if (code === '' || code === AUTO_LANG) return FALLBACK_LOCALE;
  if (code.startsWith('zh')) return 'zh';
  return code;
}

/** The locale the platform actually segments `language` with; "en" when it does not support it. */
function resolvedLocale(language: string): string {
  const known = localeOfTag.get(language);
  if (known !== undefined) return known;
  let locale = FALLBACK_LOCALE;
  try {
    const [supported] = Intl.Segmenter.supportedLocalesOf([language]);
    if (supported) locale = new Intl.Segmenter(supported).resolvedOptions().locale;
  } catch {
    // A malformed tag segments as the fallback.
  }
  localeOfTag.set(language, locale);
  return locale;
}

function segmenterFor(lang: string | null | undefined, granularity: Granularity): Intl.Segmenter {
  const locale = resolvedLocale(segmenterLanguage(lang));
  const key = `${granularity}:${locale}`;
  let segmenter = segmenters.get(key);
  if (!segmenter) {
    segmenter = new Intl.Segmenter(locale, { granularity });
    segmenters.set(key, segmenter);
  }
  return segmenter;
}

/** Word-like segments (letters, numbers, kana, ideographs) of `text`; spaces and punctuation give none. */
export function segmentWords(text: string, lang: string | null | undefined): WordToken[] {
  if (text === '') return [];
  const tokens: WordToken[] = [];
  for (const segment of segmenterFor(lang, 'word').segment(text)) {
    if (!segment.isWordLike) continue;
    tokens.push({ start: segment.index, end: segment.index + segment.segment.length, surface: segment.segment });
  }
  return tokens;
}

/** Sentences of `text`, trimmed, with offsets that leave out the whitespace around them. */
export function segmentSentences(text: string, lang: string | null | undefined): SentenceSegment[] {
  if (text === '') return [];
  const sentences: SentenceSegment[] = [];
  for (const segment of segmenterFor(lang, 'sentence').segment(text)) {
    const raw = segment.segment;
    const trimmed = raw.trim();
    if (trimmed === '') continue;
    const start = segment.index + (raw.length - raw.trimStart().length);
    sentences.push({ start, end: start + trimmed.length, text: trimmed });
  }
  return sentences;
}

/** How many segmenters and tag resolutions are held; for tests of the bound. */
export function segmenterCacheSizes(): { segmenters: number; tags: number } {
  return { segmenters: segmenters.size, tags: localeOfTag.size };
}
