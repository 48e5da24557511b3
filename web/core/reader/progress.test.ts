import { describe, expect, it } from 'vitest';
import { percentOf, progressForKey, progressTicks } from './progress';

describe('progressTicks', () => {
  it.each<[string, number[], number[]]>([
    ['drops the ends', [0, 0.3, 1], [0.3]],
    ['drops a start too close to the last kept one', [0, 0.2, 0.205, 0.213, 0.5], [0.2, 0.213, 0.5]],
    ['ignores values that are not numbers', [Number.NaN, 0.4, Number.POSITIVE_INFINITY], [0.4]],
    ['gives none for an empty book', [], []],
  ])('%s', (_, fractions, ticks) => {
    expect(progressTicks(fractions)).toEqual(ticks);
  });
});

describe('progressForKey', () => {
  it.each<[string, number, number | null]>([
    ['ArrowRight', 0.5, 0.52],
    ['ArrowLeft', 0.5, 0.48],
    ['ArrowLeft', 0.01, 0],
    ['ArrowRight', 0.99, 1],
    ['Home', 0.7, 0],
    ['End', 0.2, 1],
    ['Enter', 0.2, null],
  ])('%s from %f', (key, from, to) => {
    const moved = progressForKey(key, from);
    if (to === null) expect(moved).toBeNull();
    else expect(moved).toBeCloseTo(to, 10);
  });
});

describe('percentOf', () => {
  it.each([
    [0.004, 0],
    [0.505, 51],
    [1, 100],
    [3, 100],
    [Number.NaN, 0],
  ])('%f is %i%%', (fraction, percent) => {
    expect(percentOf(fraction)).toBe(percent);
  });
});
