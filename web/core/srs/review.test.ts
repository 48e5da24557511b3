import { describe, expect, it } from 'vitest';
import { MS_PER_DAY, type Rating, RELEARN_DELAY_MS, type SrsCard } from './card';
import { DEFAULT_FSRS_PARAMS } from './fsrs';
import { applyReview, rateCard, type ReplayLog, type ReviewOptions, replayCardScheduling } from './review';
import { days, reviewedCard, T0, testCard } from './testing';

const FSRS: ReviewOptions = { engine: 'fsrs', fsrsParams: DEFAULT_FSRS_PARAMS };
const SM2: ReviewOptions = { engine: 'sm2' };

describe('applying a review', () => {
  it('under the alternative engine keeps the memory-model fields', () => {
    const card = reviewedCard({ stability: 12, difficulty: 6, lapses: 2 });
    const { card: next, log } = applyReview(card, 1, T0 + days(2), SM2);
    expect(next).toMatchObject({ stability: 12, difficulty: 6, state: 'relearning', reps: 4, lapses: 3 });
    expect(next).toMatchObject({ lastReview: T0 + days(2), due: T0 + days(2) + RELEARN_DELAY_MS });
    expect(next.sm2).toMatchObject({ interval: 0, reps: 0 });
    expect(next.sm2?.ease).toBeCloseTo(2.18, 9);
    expect(log).toEqual({
      rating: 1,
      reviewedAt: T0 + days(2),
      state: 'review',
      retrievability: 0,
      elapsedDays: 2,
      scheduledDays: 0,
    });
  });

  it('counts a lapse on a new card only under the alternative engine', () => {
    expect(applyReview(testCard(), 1, T0, SM2).card.lapses).toBe(1);
    expect(applyReview(testCard(), 1, T0, FSRS).card.lapses).toBe(0);
  });

  it('uses the retention of the options', () => {
    const at85 = applyReview(testCard(), 4, T0, {
      engine: 'fsrs',
      fsrsParams: { ...DEFAULT_FSRS_PARAMS, requestRetention: 0.85 },
    });
    expect(at85.log.scheduledDays).toBe(26);
    expect(at85.card.due).toBe(T0 + 26 * MS_PER_DAY);
  });
});

describe('leeches', () => {
  it.each<[string, Partial<SrsCard>, Rating, boolean]>([
    ['the eighth lapse', { lapses: 7 }, 1, true],
    ['a pass with seven lapses', { lapses: 7 }, 3, false],
    ['a further lapse of an unsuspended leech', { lapses: 8 }, 1, false],
    ['a lapse of a card far past the threshold', { lapses: 20 }, 1, false],
  ])('decides leech suspension on %s', (_name, fields, rating, suspended) => {
    const { card, suspendedAsLeech } = rateCard(reviewedCard(fields), rating, T0 + days(10), FSRS);
    expect(suspendedAsLeech).toBe(suspended);
    expect(card.suspended === true).toBe(suspended);
  });

  it('also under the alternative engine, where any failure is a lapse', () => {
    expect(rateCard(testCard({ lapses: 7 }), 1, T0, SM2).suspendedAsLeech).toBe(true);
  });
});

// A small deterministic generator, so a failure can be reproduced from its seed.
function random(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state / 2_147_483_648;
  };
}

function shuffled<T>(list: readonly T[], next: () => number): T[] {
  const copy = [...list];
  for (let i = copy.length - 1; i > 0; i--) {
    const j = Math.floor(next() * (i + 1));
    [copy[i], copy[j]] = [copy[j] as T, copy[i] as T];
  }
  return copy;
}

function randomLogs(next: () => number, count: number): ReplayLog[] {
  let at = T0;
  return Array.from({ length: count }, (_, i) => {
    // Some reviews share a time, as two devices can; their ids decide.
    if (next() > 0.2) at += Math.floor(next() * days(20));
    return {
      id: `log-${Math.floor(next() * 1e6)}-${i}`,
      rating: (1 + Math.floor(next() * 4)) as Rating,
      reviewedAt: at,
    };
  });
}

describe('replaying a card from its logs', () => {
  it.each([FSRS, SM2])('gives the identical card in every arrival order (%j)', (options) => {
    for (let seed = 1; seed <= 40; seed++) {
      const next = random(seed);
      const logs = randomLogs(next, 1 + Math.floor(next() * 12));
      const card = testCard({ sm2: { ease: 1.7, interval: 40, reps: 6 }, stability: 99, reps: 40 });
      const expected = replayCardScheduling(card, logs, options);
      for (let round = 0; round < 5; round++) {
        expect(replayCardScheduling(card, shuffled(logs, next), options)).toEqual(expected);
      }
      expect(expected.reps).toBe(logs.length);
      expect(expected.lastReview).toBe(Math.max(...logs.map((log) => log.reviewedAt)));
    }
  });

  it('equals reviewing the card step by step on this device', () => {
    const logs: ReplayLog[] = [
      { id: 'b', rating: 3, reviewedAt: T0 + days(1) },
      { id: 'a', rating: 1, reviewedAt: T0 + days(4) },
      { id: 'c', rating: 4, reviewedAt: T0 },
    ];
    let card = testCard();
    for (const log of [logs[2], logs[0], logs[1]] as ReplayLog[]) {
      card = applyReview(card, log.rating, log.reviewedAt, FSRS).card;
    }
    expect(replayCardScheduling(testCard({ reps: 9, state: 'review' }), logs, FSRS)).toEqual(card);
  });

  it('orders reviews of the same moment by log id', () => {
    const a: ReplayLog = { id: 'a', rating: 1, reviewedAt: T0 };
    const b: ReplayLog = { id: 'b', rating: 4, reviewedAt: T0 };
    const stepwise = applyReview(applyReview(testCard(), 1, T0, FSRS).card, 4, T0, FSRS).card;
    expect(replayCardScheduling(testCard(), [b, a], FSRS)).toEqual(stepwise);
  });

  it('keeps identity, suspension and burial, and skips logs it cannot use', () => {
    const card = testCard({ id: 'x', noteId: 'n9', lang: 'ja', type: 'cloze', suspended: true, buriedUntil: T0 + 5 });
    const logs = [
      { id: 'ok', rating: 3 as Rating, reviewedAt: T0 },
      { id: 'bad-rating', rating: 7 as Rating, reviewedAt: T0 + 1 },
      { id: 'bad-time', rating: 3 as Rating, reviewedAt: Number.NaN },
    ];
    const replayed = replayCardScheduling(card, logs, FSRS);
    expect(replayed).toMatchObject({ id: 'x', noteId: 'n9', lang: 'ja', type: 'cloze', createdAt: T0 });
    expect(replayed).toMatchObject({ suspended: true, buriedUntil: T0 + 5, reps: 1, state: 'review' });
  });

  it('returns the card unchanged without logs', () => {
    const card = reviewedCard();
    expect(replayCardScheduling(card, [], FSRS)).toBe(card);
  });
});
