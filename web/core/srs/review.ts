// One review applied under the chosen engine, and a card rebuilt from its
// review history.
import type { SchedulingEngine } from '../settings';
import {
  type CardScheduling,
  createCard,
  isRating,
  MS_PER_DAY,
  type Rating,
  type ReviewOutcome,
  type SrsCard,
  withResolvedScheduling,
} from './card';
import { DEFAULT_FSRS_PARAMS, type FsrsParams, schedule } from './fsrs';
import { becameLeech } from './leech';
import { scheduleSm2 } from './sm2';

export interface ReviewOptions {
  engine: SchedulingEngine;
  fsrsParams?: FsrsParams;
}

export interface AppliedReview<T extends CardScheduling> {
  card: T;
  log: ReviewOutcome;
}

/** The whole card after a review; fields other than its scheduling are kept. */
export function applyReview<T extends CardScheduling>(
  card: T,
  rating: Rating,
  now: number,
  options: ReviewOptions,
): AppliedReview<T> {
  if (options.engine !== 'sm2') return schedule(card, rating, now, options.fsrsParams ?? DEFAULT_FSRS_PARAMS);
  const before = withResolvedScheduling(card, now);
  const next = scheduleSm2(before.sm2, rating, now);
  return {
    card: {
      ...before,
      sm2: next.sm2,
      state: next.state,
      due: next.due,
      lastReview: now,
      reps: before.reps + 1,
      lapses: before.lapses + (rating === 1 ? 1 : 0),
    },
    log: {
      rating,
      reviewedAt: now,
      state: before.state,
      retrievability: 0,
      elapsedDays: before.lastReview === null ? 0 : Math.max(0, now - before.lastReview) / MS_PER_DAY,
      scheduledDays: next.scheduledDays,
    },
  };
}

export interface RatedCard<T extends CardScheduling> extends AppliedReview<T> {
  /** True when this review made the card a leech and suspended it. */
  suspendedAsLeech: boolean;
}

/**
 * A review as the session applies it: a card that becomes a leech with this
 * review is suspended at once. Only the review that crosses the threshold
 * suspends, so a leech the user unsuspended stays in review.
 */
export function rateCard<T extends CardScheduling>(
  card: T,
  rating: Rating,
  now: number,
  options: ReviewOptions,
): RatedCard<T> {
  const reviewed = applyReview(card, rating, now, options);
  if (!becameLeech(card, reviewed.card)) return { ...reviewed, suspendedAsLeech: false };
  return { card: { ...reviewed.card, suspended: true }, log: reviewed.log, suspendedAsLeech: true };
}

/** What replay needs of a review, from this device or another. */
export interface ReplayLog {
  id: string;
  rating: Rating;
  reviewedAt: number;
}

function isReplayable(log: ReplayLog): boolean {
  return typeof log.id === 'string' && isRating(log.rating) && Number.isFinite(log.reviewedAt);
}

function replayOrder(a: ReplayLog, b: ReplayLog): number {
  if (a.reviewedAt !== b.reviewedAt) return a.reviewedAt - b.reviewedAt;
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

/**
 * The card as if every review in `logs` had happened on this device, in
 * time order (ties by log id), whatever order the logs arrived in. Identity,
 * suspension and burial are kept; leech suspension is not re-applied, since
 * the user may have lifted it since.
 */
export function replayCardScheduling<T extends SrsCard>(
  card: T,
  logs: readonly ReplayLog[],
  options: ReviewOptions,
): T {
  const ordered = logs.filter(isReplayable).sort(replayOrder);
  if (ordered.length === 0) return card;
  let rebuilt = { ...card, ...createCard(card.createdAt) } as T;
  delete rebuilt.sm2;
  delete rebuilt.suspended;
  delete rebuilt.buriedUntil;
  if (card.suspended === true) rebuilt.suspended = true;
  if (card.buriedUntil !== undefined) rebuilt.buriedUntil = card.buriedUntil;
  for (const log of ordered) rebuilt = applyReview(rebuilt, log.rating, log.reviewedAt, options).card;
  return rebuilt;
}
