import { describe, expect, it } from 'vitest';
import type { ProgressPair } from './records';
import { activeBooks, effectiveStatus, progressPercent, readingStatusPatch } from './status';
import { testBook } from './testing';

describe('progressPercent', () => {
  it.each<[ProgressPair | undefined, number | undefined]>([
    [undefined, undefined],
    [[3, 0], undefined],
    [[3, -1], undefined],
    [[Number.NaN, 10], undefined],
    [[1, Number.POSITIVE_INFINITY], undefined],
    [[0, 10], 0],
    [[1, 3], 33],
    [[2, 3], 67],
    [[150, 100], 100],
    [[-5, 100], 0],
  ])('%j → %s', (pair, percent) => {
    expect(progressPercent(pair)).toBe(percent);
  });
});

describe('effectiveStatus', () => {
  it.each([
    [
      'an explicit status wins over progress',
      { readingStatus: 'unread' as const, progress: [10, 10] as ProgressPair },
      'unread',
    ],
    ['no progress is unread', {}, 'unread'],
    ['0 % is unread', { progress: [0, 50] as ProgressPair }, 'unread'],
    ['some progress is reading', { progress: [1, 50] as ProgressPair }, 'reading'],
    ['100 % is finished', { progress: [50, 50] as ProgressPair }, 'finished'],
  ])('%s', (_name, fields, status) => {
    expect(effectiveStatus(testBook(fields))).toBe(status);
  });
});

describe('readingStatusPatch', () => {
  it('sets finishedAt the first time only, and leaves it alone for other statuses', () => {
    expect(readingStatusPatch(testBook(), 'finished', 9)).toEqual({
      readingStatus: 'finished',
      updatedAt: 9,
      finishedAt: 9,
    });
    expect(readingStatusPatch(testBook({ finishedAt: 4 }), 'finished', 9)).toMatchObject({ finishedAt: 4 });
    expect(readingStatusPatch(testBook({ finishedAt: 4 }), 'reading', 9)).toEqual({
      readingStatus: 'reading',
      updatedAt: 9,
    });
  });
});

it('activeBooks leaves out tombstones', () => {
  const live = testBook();
  expect(activeBooks([live, testBook({ deletedAt: 1 })])).toEqual([live]);
});
