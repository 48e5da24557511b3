import { describe, expect, it } from 'vitest';
import { gridColumns, stepColumns } from './bookFilters';

describe('stepColumns', () => {
  it.each([
    [0, 1, 3],
    [0, -1, 0],
    [3, -1, 0],
    [3, 1, 4],
    [8, 1, 8],
    [8, -1, 7],
  ] as const)('%i stepped by %i gives %i', (columns, step, expected) => {
    expect(stepColumns(columns, step)).toBe(expected);
  });
});

describe('gridColumns', () => {
  it.each([
    ['the saved count on a wide window', 5, 1024, 5],
    ['automatic below 768 px even when saved', 8, 767, 4],
    ['automatic at the narrowest', 0, 500, 3],
    ['automatic at full HD', 0, 1920, 7],
  ])('uses %s', (_case, saved, width, expected) => {
    expect(gridColumns(saved, width)).toBe(expected);
  });
});
