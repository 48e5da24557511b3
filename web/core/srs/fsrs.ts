// The default engine: a memory model with a stability (days until recall
// drops to the target) and a difficulty per card. The weights are the
// published defaults of its fifth version; there is no separate same-day
// formula and no fuzz, so a schedule depends only on the card, the rating
// and the time.
import { clamp, isPlainObject } from '../settings/values';
import {
  type CardScheduling,
  type CardState,
  MAX_INTERVAL_DAYS,
  MS_PER_DAY,
  type Rating,
  RATINGS,
  RELEARN_DELAY_MS,
  type ReviewOutcome,
  resolveScheduling,
  withResolvedScheduling,
} from './card';

/** w0 to w18. */
// biome-ignore format: the nineteen slots read better packed.
export type FsrsWeights = readonly [
  number, number, number, number, number, number, number, number, number, number,
  number, number, number, number, number, number, number, number, number,
];

/** w17 and w18 (same-day stability) are carried but not used. */
export const DEFAULT_FSRS_WEIGHTS: FsrsWeights = Object.freeze([
  0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046, 1.54575, 0.1192, 1.01925, 1.9395, 0.11, 0.29605,
  2.2698, 0.2315, 2.9898, 0.51655, 0.6621,
]);

export const DECAY = -0.5;
/** Chosen so that recall is exactly 90% after `stability` days. */
export const FACTOR = 0.9 ** (1 / DECAY) - 1;

export interface FsrsParams {
  w: FsrsWeights;
  requestRetention: number;
  maximumInterval: number;
}

export const DEFAULT_FSRS_PARAMS: FsrsParams = Object.freeze({
  w: DEFAULT_FSRS_WEIGHTS,
  requestRetention: 0.9,
  maximumInterval: MAX_INTERVAL_DAYS,
});

/** Parameters from an untrusted value; anything out of range takes the default. */
export function resolveFsrsParams(value: unknown): FsrsParams {
  if (!isPlainObject(value)) return DEFAULT_FSRS_PARAMS;
  const w =
    Array.isArray(value.w) &&
    value.w.length === DEFAULT_FSRS_WEIGHTS.length &&
    value.w.every((x) => typeof x === 'number' && Number.isFinite(x))
      ? (value.w as unknown as FsrsWeights)
      : DEFAULT_FSRS_WEIGHTS;
  const retention = value.requestRetention;
  const maximum = value.maximumInterval;
  return {
    w,
    requestRetention:
      typeof retention === 'number' && retention > 0 && retention < 1
        ? retention
        : DEFAULT_FSRS_PARAMS.requestRetention,
    maximumInterval:
      typeof maximum === 'number' && Number.isFinite(maximum)
        ? clamp(Math.floor(maximum), 1, MAX_INTERVAL_DAYS)
        : MAX_INTERVAL_DAYS,
  };
}

function elapsedDays(card: CardScheduling, now: number): number {
  return card.lastReview === null ? 0 : Math.max(0, now - card.lastReview) / MS_PER_DAY;
}

/** Probability that the card is recalled at `now`, 0 to 1. */
export function retrievability(card: CardScheduling, now: number): number {
  return recallProbability(resolveScheduling(card, now), now);
}

function recallProbability(card: CardScheduling, now: number): number {
  if (card.stability <= 0 || card.lastReview === null) return card.state === 'new' ? 0 : 1;
  return (1 + (FACTOR * elapsedDays(card, now)) / card.stability) ** DECAY;
}

/**
 * Whole days until recall falls to the requested retention. The ratio is
 * taken first so that at the default retention it is exactly 1 and the
 * interval is the stability itself; rounding is half up.
 */
export function intervalDays(stability: number, params: FsrsParams): number {
  const ratio = (params.requestRetention ** (1 / DECAY) - 1) / FACTOR;
  return clamp(Math.floor(stability * ratio + 0.5), 1, params.maximumInterval);
}

function initialDifficulty(w: FsrsWeights, rating: Rating): number {
  return clamp(w[4] - Math.exp(w[5] * (rating - 1)) + 1, 1, 10);
}

function nextDifficulty(w: FsrsWeights, d: number, rating: Rating): number {
  const shifted = d + ((10 - d) / 9) * (-w[6] * (rating - 3));
  return clamp(w[7] * initialDifficulty(w, 4) + (1 - w[7]) * shifted, 1, 10);
}

function forgetStability(w: FsrsWeights, d: number, s: number, r: number): number {
  return Math.min(w[11] * d ** -w[12] * ((s + 1) ** w[13] - 1) * Math.exp(w[14] * (1 - r)), s);
}

function recallStability(w: FsrsWeights, d: number, s: number, r: number, rating: Rating): number {
  const increase =
    Math.exp(w[8]) *
    (11 - d) *
    s ** -w[9] *
    (Math.exp(w[10] * (1 - r)) - 1) *
    (rating === 2 ? w[15] : 1) *
    (rating === 4 ? w[16] : 1);
  return s * (1 + increase);
}

export interface FsrsResult<T extends CardScheduling = CardScheduling> {
  card: T;
  log: ReviewOutcome;
}

/** The card after one review with `rating` at `now`. */
export function schedule<T extends CardScheduling>(
  card: T,
  rating: Rating,
  now: number,
  params: FsrsParams = DEFAULT_FSRS_PARAMS,
): FsrsResult<T> {
  const before = withResolvedScheduling(card, now);
  const { w } = params;
  const r = recallProbability(before, now);
  let state: CardState;
  let stability: number;
  let difficulty: number;
  let lapses = before.lapses;
  if (before.state === 'new' || before.stability <= 0) {
    difficulty = initialDifficulty(w, rating);
    stability = Math.max(w[(rating - 1) as 0 | 1 | 2 | 3], 0.1);
    state = rating === 1 ? 'learning' : 'review';
  } else {
    // Both stability formulas take the difficulty from before this review.
    const d = before.difficulty;
    const s = before.stability;
    difficulty = nextDifficulty(w, d, rating);
    if (rating === 1) {
      stability = forgetStability(w, d, s, r);
      lapses += 1;
      state = 'relearning';
    } else {
      stability = recallStability(w, d, s, r, rating);
      state = 'review';
    }
  }
  const scheduledDays = state === 'review' ? intervalDays(stability, params) : 0;
  const due = state === 'review' ? now + scheduledDays * MS_PER_DAY : now + RELEARN_DELAY_MS;
  return {
    card: { ...before, state, stability, difficulty, due, lastReview: now, reps: before.reps + 1, lapses },
    log: {
      rating,
      reviewedAt: now,
      state: before.state,
      retrievability: r,
      elapsedDays: elapsedDays(before, now),
      scheduledDays,
    },
  };
}

/** The interval in days each rating would give, by rating. */
export function previewIntervals(
  card: CardScheduling,
  now: number,
  params: FsrsParams = DEFAULT_FSRS_PARAMS,
): Record<Rating, number> {
  const result = {} as Record<Rating, number>;
  for (const rating of RATINGS) result[rating] = schedule(card, rating, now, params).log.scheduledDays;
  return result;
}
