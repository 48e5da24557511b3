import { describe, expect, it } from 'vitest';
import { UNSPACED_SEGMENTATION_CASES } from './testing/segmentationCases';
import {
  MAX_CACHED_LOCALE_TAGS,
  segmentSentences,
  segmentWords,
  segmenterCacheSizes,
  segmenterLanguage,
} from './segment';

const surfaces = (text: string, lang: string) => segmentWords(text, lang).map((t) => t.surface);

describe('segmenterLanguage', () => {
  it.each([
    ['', 'en'],
    [undefined, 'en'],
    [' Auto ', 'en'],
    ['zh-Hant-TW', 'zh'],
    ['zh', 'zh'],
    ['pt-BR', 'pt'],
    ['iw', 'he'],
  ])('%j segments as %j', (tag, expected) => {
    expect(segmenterLanguage(tag)).toBe(expected);
  });
});

describe('segmentWords', () => {
  it('gives word-like tokens with UTF-16 offsets and drops spaces and punctuation', () => {
    expect(segmentWords('Hello, world!', 'en')).toEqual([
      { start: 0, end: 5, surface: 'Hello' },
      { start: 7, end: 12, surface: 'world' },
    ]);
    // An astral character before a word shifts the offsets by two code units.
    expect(segmentWords('𝒜 ok', 'en').at(-1)).toEqual({ start: 3, end: 5, surface: 'ok' });
  });

  it.each([
    ['an empty text', '', 'en', []],
    ['only punctuation', ' ,.!? — ', 'en', []],
    ['an unrecognised language, as English', "don't stop", 'qq-unknown', ["don't", 'stop']],
    ['a malformed tag, as English', 'two words', '%%%', ['two', 'words']],
    ['unspaced Chinese, by dictionary words', '我们喜欢读书', 'zh-TW', ['我们', '喜欢', '读书']],
  ])('segments %s', (_label, text, lang, expected) => {
    expect(surfaces(text, lang)).toEqual(expected);
  });
});

describe('segmentWords in unspaced scripts', () => {
  it.each(UNSPACED_SEGMENTATION_CASES.map((c) => [c.lang, c.text, c.words] as const))(
    'splits %s %s into dictionary words',
    (lang, text, words) => {
      expect(surfaces(text, lang)).toEqual(words);
    },
  );
});

describe('segmentSentences', () => {
  it('trims each sentence and keeps offsets that exclude the whitespace around it', () => {
    const text = '  First one.   Second one?\n\n Third ';
    const sentences = segmentSentences(text, 'en');
    expect(sentences.map((s) => s.text)).toEqual(['First one.', 'Second one?', 'Third']);
    for (const s of sentences) expect(text.slice(s.start, s.end)).toBe(s.text);
  });

  it.each([
    ['', []],
    ['   \n\t ', []],
  ])('gives no sentence for %j', (text, expected) => {
    expect(segmentSentences(text, 'en')).toEqual(expected);
  });
});

describe('segmenter cache', () => {
  it('stays bounded and keyed by resolved locale however many distinct tags a hostile library supplies', () => {
    // The private-use codes qaa to qtz (520 of them) and malformed tags: none is supported.
    const letters = 'abcdefghijklmnopqrstuvwxyz';
    for (const second of letters.slice(0, 20)) {
      for (const third of letters) {
        segmentWords('a b', `q${second}${third}`);
        segmentSentences('A. B.', `%${second}${third}`);
      }
    }
    const languages = ['en', 'de', 'fr', 'ja', 'zh', 'th', 'ko', 'ru', 'es', 'it'];
    for (const lang of languages) segmentWords('a', lang);
    const sizes = segmenterCacheSizes();
    // Every unsupported tag shares the English segmenters: one per language
    // for words, plus English sentences. Keyed by the caller's tag, the map
    // would have filled up to its bound instead.
    expect(sizes.segmenters).toBeLessThanOrEqual(languages.length + 1);
    expect(sizes.tags).toBeLessThanOrEqual(MAX_CACHED_LOCALE_TAGS);
  });
});
