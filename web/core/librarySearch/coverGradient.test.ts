import { describe, expect, it } from 'vitest';
import { coverGradient } from './coverGradient';

describe('coverGradient', () => {
  // Expected pairs from an independent FNV-1a over UTF-16 code units.
  it.each([
    ['g', '#1f3a5f, #0e3566'],
    ['', '#6b4f1d, #4b2f00'],
    ['c', '#3f5f92, #1c3559'],
    ['😀', '#3f5f92, #1c3559'],
    ['0123456789abcdef', '#775a19, #694400'],
    ['é', '#2b4c7e, #102a4c'],
    ['abc', '#4b2f00, #291800'],
  ])('%j gives %s', (seed, colours) => {
    expect(coverGradient(seed)).toBe(`linear-gradient(150deg, ${colours})`);
  });
});
