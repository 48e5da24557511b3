import { describe, expect, it } from 'vitest';
import { SectionWeights } from './progress';

// Sizes 3000, non-linear 500, 0, 1500, 4500: total 9000 over the linear ones.
const weights = new SectionWeights([
  { size: 3000 },
  { size: 500, linear: 'no' },
  { size: 0 },
  { size: 1500 },
  { size: 4500 },
]);

describe('progress', () => {
  it.each([
    [0, 0, 0, { fraction: 0, location: { current: 0, next: 0, total: 6 } }],
    [0, 0.5, 0.5, { fraction: 1500 / 9000, location: { current: 1, next: 2, total: 6 } }],
    [3, 0, 1, { fraction: 3000 / 9000, location: { current: 2, next: 3, total: 6 } }],
    [4, 1, 0, { fraction: 1, location: { current: 6, next: 6, total: 6 } }],
  ])('section %i at %f with %f visible', (index, p, visible, expected) => {
    const r = weights.progress(index, p, visible);
    expect(r.fraction).toBeCloseTo(expected.fraction, 12);
    expect(r.location).toEqual(expected.location);
    expect(r.section).toEqual({ current: index, total: 5 });
  });

  it.each([
    [-0.5, [0, 0]],
    [0, [0, 0]],
    [1, [4, 1]],
    [2, [4, 1]],
    [1 / 3, [3, 0]],
    [0.5, [4, 0]],
    [1 / 6, [0, 0.5]],
  ])('fraction %f goes to section and offset %j', (fraction, [index, within]) => {
    const [i, w] = weights.locate(fraction);
    expect(i).toBe(index);
    expect(w).toBeCloseTo(within as number, 6);
  });

  it('is all zero for a book without weight', () => {
    const empty = new SectionWeights([{ size: 0 }]);
    expect(empty.progress(0, 0.5).fraction).toBe(0);
    expect(empty.locate(0.5)).toEqual([0, 1]);
  });
});
