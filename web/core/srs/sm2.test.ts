import { describe, expect, it } from 'vitest';
import { DEFAULT_SM2, MS_PER_DAY, type Rating, RELEARN_DELAY_MS, type Sm2State } from './card';
import { previewSm2Intervals, scheduleSm2 } from './sm2';
import { T0 } from './testing';

function run(ratings: Rating[], start: Sm2State = DEFAULT_SM2) {
  let state = start;
  return ratings.map((rating) => {
    const result = scheduleSm2(state, rating, T0);
    state = result.sm2;
    return result;
  });
}

describe('alternative engine', () => {
  it.each<[string, Rating[], number[], number]>([
    ['three passes', [3, 3, 3], [1, 6, 15], 2.5],
    ['easy answers', [4, 4, 4], [1, 6, 16], 2.8],
    ['hard answers', [2, 2, 2], [1, 6, 13], 2.08],
    ['a lapse after two passes', [3, 3, 1, 3], [1, 6, 0, 1], 2.18],
    ['a lapse on a new card', [1], [0], 2.18],
  ])('gives the intervals of %s', (_name, ratings, intervals, ease) => {
    const results = run(ratings);
    expect(results.map((r) => r.scheduledDays)).toEqual(intervals);
    expect(results.at(-1)?.sm2.ease).toBeCloseTo(ease, 9);
  });

  it('marks a failure relearning and brings it back in five minutes', () => {
    const failed = scheduleSm2(undefined, 1, T0);
    expect(failed).toMatchObject({ state: 'relearning', due: T0 + RELEARN_DELAY_MS, scheduledDays: 0 });
    expect(failed.sm2).toMatchObject({ interval: 0, reps: 0 });
    expect(failed.sm2.ease).toBeCloseTo(2.18, 9);
    expect(scheduleSm2(undefined, 2, T0)).toMatchObject({ state: 'review', due: T0 + MS_PER_DAY });
  });

  it('never lets the ease fall below 1.3', () => {
    const results = run([1, 1, 1, 1, 1, 2, 2]);
    expect(results.map((r) => r.sm2.ease).at(-1)).toBe(1.3);
    expect(Math.min(...results.map((r) => r.sm2.ease))).toBe(1.3);
  });

  it('caps the interval at a hundred years and survives a broken state', () => {
    expect(scheduleSm2({ ease: 2.5, interval: 30_000, reps: 5 }, 4, T0).scheduledDays).toBe(36_500);
    const broken = { ease: Number.NaN, interval: -4, reps: 'x' } as never;
    expect(scheduleSm2(broken, 3, T0)).toMatchObject({ sm2: { ease: 2.5, interval: 1, reps: 1 } });
  });

  it('previews each rating', () => {
    expect(previewSm2Intervals({ ease: 2.5, interval: 6, reps: 2 }, T0)).toEqual({ 1: 0, 2: 15, 3: 15, 4: 15 });
    expect(previewSm2Intervals(undefined, T0)).toEqual({ 1: 0, 2: 1, 3: 1, 4: 1 });
  });
});
