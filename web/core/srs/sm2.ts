// The alternative engine: a variant of SM-2 with an ease factor per card.
// Hard counts as a pass; Again starts the card over.
import {
  type CardState,
  DEFAULT_SM2,
  MAX_INTERVAL_DAYS,
  MIN_SM2_EASE,
  MS_PER_DAY,
  type Rating,
  RATINGS,
  RELEARN_DELAY_MS,
  resolveSm2State,
  type Sm2State,
} from './card';

export interface Sm2Result {
  sm2: Sm2State;
  state: CardState;
  due: number;
  scheduledDays: number;
}

/** Quality 2 to 5 on the classic scale; below 3 is a failure. */
function quality(rating: Rating): number {
  return rating + 1;
}

export function scheduleSm2(sm2state: Sm2State | undefined, rating: Rating, now: number): Sm2Result {
  const before = sm2state === undefined ? { ...DEFAULT_SM2 } : resolveSm2State(sm2state);
  const q = quality(rating);
  const ease = Math.max(MIN_SM2_EASE, before.ease + (0.1 - (5 - q) * (0.08 + (5 - q) * 0.02)));
  let reps: number;
  let interval: number;
  if (q < 3) {
    reps = 0;
    interval = 0;
  } else {
    reps = before.reps + 1;
    if (reps === 1) interval = 1;
    else if (reps === 2) interval = 6;
    else interval = Math.min(MAX_INTERVAL_DAYS, Math.max(1, Math.round(before.interval * before.ease)));
  }
  return {
    sm2: { ease, interval, reps },
    state: interval > 0 ? 'review' : 'relearning',
    due: interval > 0 ? now + interval * MS_PER_DAY : now + RELEARN_DELAY_MS,
    scheduledDays: interval,
  };
}

export function previewSm2Intervals(sm2state: Sm2State | undefined, now: number): Record<Rating, number> {
  const result = {} as Record<Rating, number>;
  for (const rating of RATINGS) result[rating] = scheduleSm2(sm2state, rating, now).scheduledDays;
  return result;
}
