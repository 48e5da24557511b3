import { describe, expect, it } from 'vitest';
import type { SrsCard } from './card';
import { masteryBreakdown, masteryLevel } from './mastery';
import { reviewedCard, testCard } from './testing';

describe('mastery', () => {
  it.each<[string, SrsCard, string]>([
    ['a new card', testCard(), 'new'],
    ['a card being learnt', reviewedCard({ state: 'learning', stability: 400 }), 'learning'],
    ['a card being relearnt', reviewedCard({ state: 'relearning' }), 'learning'],
    ['a review card below three weeks', reviewedCard({ stability: 20.9 }), 'young'],
    ['a review card at three weeks', reviewedCard({ stability: 21 }), 'mature'],
    ['a review card at half a year', reviewedCard({ stability: 180 }), 'mastered'],
    [
      'a card judged by its interval rather than stability',
      reviewedCard({ stability: 400, sm2: { ease: 2.5, interval: 6, reps: 2 } }),
      'young',
    ],
    [
      'a long interval with low stability',
      reviewedCard({ stability: 1, sm2: { ease: 2.5, interval: 200, reps: 6 } }),
      'mastered',
    ],
  ])('ranks %s', (_name, card, level) => {
    expect(masteryLevel(card)).toBe(level);
  });

  it('counts every level, empty ones included', () => {
    expect(masteryBreakdown([testCard(), testCard(), reviewedCard({ stability: 30 })])).toEqual({
      new: 2,
      learning: 0,
      young: 0,
      mature: 1,
      mastered: 0,
    });
  });
});
