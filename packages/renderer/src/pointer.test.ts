import { describe, expect, it } from 'vitest';
import { isDrag, tapFractions, tapZone } from './pointer';
import { sentenceAt, wordAt } from './segmenters';

describe('pointer decisions', () => {
  it.each([
    [{ x: 0, y: 0 }, { x: 10, y: 0 }, false],
    [{ x: 0, y: 0 }, { x: 11, y: 0 }, true],
    [{ x: 0, y: 0 }, { x: 6, y: 8 }, false],
    [{ x: 0, y: 0 }, { x: 7.2, y: 7.2 }, true],
  ])('from %j to %j is a drag: %s', (down, up, drag) => {
    expect(isDrag(down, up)).toBe(drag);
  });

  it.each([
    [0, 'left'],
    [0.3749, 'left'],
    [0.375, 'center'],
    [0.625, 'center'],
    [0.6251, 'right'],
    [-3, 'left'],
    [7, 'right'],
  ])('x %f is in the %s zone', (x, zone) => {
    expect(tapZone(x)).toBe(zone);
  });

  it('measures against a size of 1 when the window has none, unclamped', () => {
    expect(tapFractions({ x: 50, y: 20 }, 0, 100)).toEqual({ x: 50, y: 0.2 });
    expect(tapFractions({ x: -10, y: 150 }, 100, 100)).toEqual({ x: -0.1, y: 1.5 });
  });
});

describe('word and sentence under the caret', () => {
  const text = 'Hello, world. Second sentence here!';
  it.each([
    [0, 'Hello'],
    [5, 'Hello'],
    [7, 'world'],
    [6, null],
    [12, 'world'],
    [14, 'Second'],
  ])('offset %i gives %s', (offset, word) => {
    expect(wordAt(text, offset, 'en')?.text ?? null).toBe(word);
  });

  it('prefers the word that continues past the caret', () => {
    expect(wordAt('ab cd', 2, 'en')?.text).toBe('ab');
    expect(wordAt('ab-cd', 2, 'en')?.text).toBe('ab');
    expect(wordAt('42 apples', 1, 'en')).toBeNull();
  });

  it.each([
    [3, 'Hello, world.'],
    [20, 'Second sentence here!'],
    [14, 'Second sentence here!'],
    [13, 'Hello, world.'],
  ])('offset %i is in %s', (offset, sentence) => {
    expect(sentenceAt(text, offset, 'en')).toBe(sentence);
  });

  it('gives an empty sentence for blank text', () => {
    expect(sentenceAt('   ', 1, 'en')).toBe('');
  });

  it('segments Chinese by words', () => {
    expect(wordAt('我们学习中文。', 2, 'zh')?.text).toBe('学习');
  });
});
