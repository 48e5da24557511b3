import { describe, expect, it } from 'vitest';
import { MAX_CANVAS_PIXELS, MAX_CANVAS_SIDE, boundedScale } from './canvasBound';

describe('boundedScale', () => {
  it.each([
    ['a letter page at twice its size', 612, 792, 2, 2],
    ['a page that is not there', 0, 0, 1.5, 1.5],
    ['a renderer scale that is not a number', 612, 792, Number.NaN, 1],
  ])('keeps the scale of %s', (_label, w, h, scale, expected) => {
    expect(boundedScale(w, h, scale)).toBe(expected);
  });

  it.each([
    ['a page 200,000 points square', 200_000, 200_000, 1],
    ['a poster at four times its size', 3_000, 4_000, 4],
    ['a strip 200,000 points long and 10 wide', 10, 200_000, 1],
  ])('draws %s within the canvas bounds', (_label, w, h, scale) => {
    const s = boundedScale(w, h, scale);
    expect(s).toBeGreaterThan(0);
    expect(s).toBeLessThan(scale);
    expect(Math.floor(w * s) * Math.floor(h * s)).toBeLessThanOrEqual(MAX_CANVAS_PIXELS);
    expect(Math.max(w * s, h * s)).toBeLessThanOrEqual(MAX_CANVAS_SIDE);
  });
});
