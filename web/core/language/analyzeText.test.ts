import { describe, expect, it } from 'vitest';
import { analyzeText } from './analyzeText';
import { vocabKey } from './wordKey';

describe('analyzeText', () => {
  it('gives each word its raw offsets and candidates under the engine language', () => {
    const text = 'The cities, 1984.';
    const { lang, tokens } = analyzeText(text, 'EN_gb');
    expect(lang).toBe('en');
    expect(tokens).toEqual([
      { start: 0, end: 3, surface: 'The', candidates: ['The', 'the'] },
      { start: 4, end: 10, surface: 'cities', candidates: ['cities', 'city', 'citie', 'citi'] },
      { start: 12, end: 16, surface: '1984', candidates: ['1984'] },
    ]);
  });

  it.each([
    ['', 'en'],
    [' auto', 'en'],
    ['pt-BR', 'pt'],
    ['zh_Hant', 'zh-TW'],
  ])('analyses a text tagged %j as %j', (tag, lang) => {
    expect(analyzeText('x', tag).lang).toBe(lang);
  });

  it('keeps offsets in the raw text while keys ignore soft hyphens and decomposed accents', () => {
    const hyphenated = 'Un ca\u00ADfe\u0301 noir';
    const plain = 'Un café noir';
    const keysOf = (text: string) => analyzeText(text, 'fr').tokens.map((t) => vocabKey(t.surface, 'fr'));
    expect(keysOf(hyphenated)).toEqual(keysOf(plain));
    for (const token of analyzeText(hyphenated, 'fr').tokens) {
      expect(hyphenated.slice(token.start, token.end)).toBe(token.surface);
    }
    expect(analyzeText(hyphenated, 'fr').tokens[1]).toMatchObject({ start: 3, end: 9 });
  });

  it('uses a given segmenter in the engine language', () => {
    const seen: string[] = [];
    const result = analyzeText('ab cd', '', {
      segment: (text, lang) => {
        seen.push(lang);
        return [{ start: 0, end: text.length, surface: text }];
      },
    });
    expect(seen).toEqual(['en']);
    expect(result.tokens).toEqual([{ start: 0, end: 5, surface: 'ab cd', candidates: ['ab cd'] }]);
  });
});
