import { describe, expect, it } from 'vitest';
import { createCard, MS_PER_DAY, type Rating, RELEARN_DELAY_MS } from './card';
import { DEFAULT_FSRS_PARAMS, FACTOR, previewIntervals, resolveFsrsParams, retrievability, schedule } from './fsrs';
import { days, reviewedCard, T0, testCard } from './testing';

const atRetention = (requestRetention: number) => ({ ...DEFAULT_FSRS_PARAMS, requestRetention });

describe('default engine', () => {
  it('keeps the exact forgetting-curve factor', () => {
    expect(FACTOR).toBe(0.23456790123456783);
  });

  it.each<[Rating, number, number, string, number]>([
    // rating, stability, difficulty, state, interval
    [1, 0.40255, 7.1949, 'learning', 0],
    [2, 1.18385, 6.488305268471453, 'review', 1],
    [3, 3.173, 5.282434422319005, 'review', 3],
    [4, 15.69105, 3.2245015893713678, 'review', 16],
  ])('schedules a new card rated %i', (rating, stability, difficulty, state, interval) => {
    const { card, log } = schedule(createCard(T0), rating, T0);
    expect(card.stability).toBeCloseTo(stability, 9);
    expect(card.difficulty).toBeCloseTo(difficulty, 9);
    expect(card.state).toBe(state);
    expect(card.due).toBe(rating === 1 ? T0 + RELEARN_DELAY_MS : T0 + interval * MS_PER_DAY);
    expect(log).toEqual({
      rating,
      reviewedAt: T0,
      state: 'new',
      retrievability: 0,
      elapsedDays: 0,
      scheduledDays: interval,
    });
    expect(card).toMatchObject({ lastReview: T0, reps: 1, lapses: 0 });
  });

  it.each([
    [0.85, { 1: 0, 2: 2, 3: 5, 4: 26 }],
    [0.9, { 1: 0, 2: 1, 3: 3, 4: 16 }],
    [0.95, { 1: 0, 2: 1, 3: 1, 4: 7 }],
  ])('previews a new card at retention %f', (retention, expected) => {
    expect(previewIntervals(createCard(T0), T0, atRetention(retention))).toEqual(expected);
  });

  it('follows a card through a history of reviews', () => {
    // Reference values computed independently from the published formulas.
    const steps: [Rating, number, number, number, number, string][] = [
      // rating, day, stability, difficulty, retrievability before, interval
      [3, 0, 3.173, 5.282434422319005, 0, 'review'],
      [3, 3, 10.73892584613159, 5.272967931287446, 0.9046982108893272, 'review'],
      [1, 10, 2.0261807399666965, 6.790567694566929, 0.9313315030949197, 'relearning'],
      [3, 10 + 5 / 1440, 2.0337146177141, 6.774163790483029, 0.9997990735974116, 'review'],
      [2, 15, 4.010688353144246, 7.278873183119787, 0.7964910142165466, 'review'],
      [4, 40, 83.35531126646907, 6.820706017255616, 0.6372992621275059, 'review'],
    ];
    const intervals = [3, 11, 0, 2, 4, 83];
    let card = createCard(T0);
    steps.forEach(([rating, day, stability, difficulty, r, state], i) => {
      const now = T0 + day * MS_PER_DAY;
      const result = schedule(card, rating, now);
      card = result.card;
      expect(card.stability).toBeCloseTo(stability, 9);
      expect(card.difficulty).toBeCloseTo(difficulty, 9);
      expect(result.log.retrievability).toBeCloseTo(r, 9);
      expect(card.state).toBe(state);
      expect(result.log.scheduledDays).toBe(intervals[i]);
    });
    expect(card).toMatchObject({ reps: 6, lapses: 1 });
  });

  it.each([
    ['a new card', testCard(), 0],
    ['a reviewed card without a last review', reviewedCard({ lastReview: null }), 1],
    ['a reviewed card with no stability', reviewedCard({ stability: 0 }), 1],
    ['a card at its stability', reviewedCard({ stability: 10 }), 0.9],
    ['a card reviewed in the future', reviewedCard({ lastReview: T0 + days(20) }), 1],
  ])('gives the recall probability of %s', (_name, card, expected) => {
    expect(retrievability(card, T0 + days(10))).toBeCloseTo(expected, 12);
  });

  it.each([
    ['below half a day', 0.2, 1],
    ['at half a day', 0.5, 1],
    ['at two and a half days', 2.5, 3],
    ['beyond the maximum', 100_000, 36_500],
  ])('clamps and rounds half up a stability %s', (_name, stability, interval) => {
    const card = reviewedCard({ stability, lastReview: T0 });
    const { card: next, log } = schedule(card, 3, T0);
    // At zero elapsed time the recall is 1 and the stability does not change.
    expect(next.stability).toBe(stability);
    expect(log.scheduledDays).toBe(interval);
  });

  it('never raises the stability of a card that was forgotten', () => {
    for (const stability of [0.1, 1, 3, 30, 400, 20_000]) {
      for (const difficulty of [1, 5, 10]) {
        for (const elapsed of [0, 1, 30, 3000]) {
          const card = reviewedCard({ stability, difficulty, lastReview: T0 });
          const { card: next } = schedule(card, 1, T0 + days(elapsed));
          expect(next.stability).toBeLessThanOrEqual(stability);
          expect(next).toMatchObject({ state: 'relearning', lapses: 1, due: T0 + days(elapsed) + RELEARN_DELAY_MS });
        }
      }
    }
  });

  it.each([
    ['difficulty 0', { difficulty: 0 }],
    ['stability 0', { stability: 0 }],
    ['a due date that is not a number', { due: Number.NaN }],
    ['a last review that is not a number', { lastReview: Number.NaN }],
    ['negative stability and difficulty', { stability: -3, difficulty: -1 }],
    ['an unknown state', { state: 'graduated' as never }],
    ['counts that are not numbers', { reps: '3' as never, lapses: null as never }],
  ])('schedules a card with %s to finite dates', (_name, broken) => {
    const card = reviewedCard(broken);
    for (const rating of [1, 2, 3, 4] as const) {
      const { card: next, log } = schedule(card, rating, T0 + days(3));
      for (const value of [next.due, next.stability, next.difficulty, next.reps, next.lapses, log.retrievability]) {
        expect(Number.isFinite(value)).toBe(true);
      }
      expect(next.difficulty).toBeGreaterThanOrEqual(1);
      expect(next.difficulty).toBeLessThanOrEqual(10);
      expect(next.due).toBeGreaterThan(T0 + days(3));
    }
  });

  it('keeps the fields it does not schedule', () => {
    const card = reviewedCard({ sm2: { ease: 2.2, interval: 4, reps: 2 }, suspended: true, buriedUntil: T0 });
    const { card: next } = schedule(card, 3, T0 + days(10));
    expect(next).toMatchObject({ id: 'c1', noteId: 'n1', lang: 'en', type: 'recognition', createdAt: T0 });
    expect(next).toMatchObject({ sm2: { ease: 2.2, interval: 4, reps: 2 }, suspended: true, buriedUntil: T0 });
  });

  it.each([
    [null, DEFAULT_FSRS_PARAMS],
    [{ w: [1, 2], requestRetention: 1.5, maximumInterval: 'x' }, DEFAULT_FSRS_PARAMS],
    [
      { requestRetention: 0.8, maximumInterval: 1e9 },
      { ...DEFAULT_FSRS_PARAMS, requestRetention: 0.8 },
    ],
    [{ maximumInterval: 365.7 }, { ...DEFAULT_FSRS_PARAMS, maximumInterval: 365 }],
  ])('resolves parameters %j', (value, expected) => {
    expect(resolveFsrsParams(value)).toEqual(expected);
  });
});
