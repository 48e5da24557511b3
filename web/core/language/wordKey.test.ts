import { describe, expect, it } from 'vitest';
import { isCountableSurface, vocabKey } from './wordKey';

describe('vocabKey', () => {
  it.each([
    ['punctuation around a word is stripped', '  “Hello!” ', 'en', 'hello'],
    ['inner punctuation stays', "Don't", 'en', "don't"],
    ['inner hyphen stays', 'E-Mail', 'de', 'e-mail'],
    ['nothing but punctuation has no key', '!!!', 'en', ''],
    ['a number keeps its key though it is not countable', '123', 'en', '123'],
    ['Cyrillic is lower-cased', 'Привет', 'ru', 'привет'],
    ['an unknown language is lower-cased', 'Ça', 'qq', 'ça'],
    ['no language is lower-cased', 'Word', '', 'word'],
    ['Japanese full-width letters are not folded', 'ＡＢＣ', 'ja', 'ＡＢＣ'],
    ['Chinese is kept as it is', '「读书」', 'zh-TW', '读书'],
    ['Korean is kept as it is', '먹었어요.', 'ko-KR', '먹었어요'],
    ['no lemmatisation', 'running', 'en', 'running'],
    // Invisible characters a book puts inside words never make a new word.
    ['soft hyphens are removed', 'hy\u00ADphen\u00ADated', 'en', 'hyphenated'],
    ['zero-width spaces are removed', 'hyphen\u200Bated', 'en', 'hyphenated'],
    ['word joiners are removed', 'hyphen\u2060ated', 'en', 'hyphenated'],
    ['U+FEFF is removed', '\uFEFFhyphenated', 'en', 'hyphenated'],
    ['a soft hyphen alone has no key', '\u00AD', 'en', ''],
    // Composed and decomposed spellings are one word.
    ['a decomposed accent is composed', 'Cafe\u0301', 'fr', 'café'],
    ['a decomposed Hangul syllable is composed', '\u1100\u1161', 'ko', '가'],
    ['lower-casing that decomposes is composed again', 'İ', 'tr', 'i\u0307'],
  ])('%s', (_label, surface, lang, key) => {
    expect(vocabKey(surface, lang)).toBe(key);
  });

  it('gives one key for a word however the book spells it inside', () => {
    const spellings = ['café', 'cafe\u0301', 'ca\u00ADfé', 'CA\u200BFE\u0301', '«café»'];
    expect(new Set(spellings.map((s) => vocabKey(s, 'fr')))).toEqual(new Set(['café']));
  });
});

describe('isCountableSurface', () => {
  it.each([
    ['word', true],
    ['x1', true],
    ['读', true],
    ['1984', false],
    ['…', false],
    ['$%', false],
    ['', false],
  ])('%j → %s', (surface, countable) => {
    expect(isCountableSurface(surface)).toBe(countable);
  });
});
