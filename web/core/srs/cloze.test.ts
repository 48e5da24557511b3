import { describe, expect, it } from 'vitest';
import { clozeBlankedText, clozeSpan } from './cloze';

describe('cloze', () => {
  it.each([
    ['a word among spaces', 'The cat sat.', 'cat', 'The ▁▁▁▁ sat.'],
    ['every occurrence', 'cat, cat and Cat', 'cat', '▁▁▁▁, ▁▁▁▁ and Cat'],
    ['not inside a longer word', 'We concatenate cats.', 'cat', undefined],
    ['at the edges of the sentence', 'cat', 'cat', '▁▁▁▁'],
    ['beside a digit, which joins the word', 'cat9 9cat', 'cat', undefined],
    ['inside unspaced Chinese', '我的猫很可爱', '猫', '我的▁▁▁▁很可爱'],
    ['inside Japanese kana', 'ねこがすき', 'ねこ', '▁▁▁▁がすき'],
    ['beside a letter outside the basic plane', '𝐀cat cat', 'cat', '𝐀cat ▁▁▁▁'],
    ['overlapping matches once', 'a ---- b', '--', 'a ▁▁▁▁▁▁▁▁ b'],
    ['nothing for an empty headword', 'The cat sat.', '', undefined],
  ])('blanks %s', (_name, sentence, headword, expected) => {
    expect(clozeBlankedText(sentence, headword)).toBe(expected);
    expect(clozeSpan(sentence, headword) !== undefined).toBe(expected !== undefined);
  });

  it('gives the first occurrence', () => {
    expect(clozeSpan('a cat; the cat', 'cat')).toEqual({ start: 2, end: 5 });
    expect(clozeSpan(undefined, 'cat')).toBeUndefined();
  });
});
