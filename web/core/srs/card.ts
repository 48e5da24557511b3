// The scheduling state every review card carries, and how a stored or
// received one is made safe to schedule.
import type { SrsCardType } from '../settings';
import { clamp, isPlainObject } from '../settings/values';

export const RATING = { Again: 1, Hard: 2, Good: 3, Easy: 4 } as const;
export type Rating = (typeof RATING)[keyof typeof RATING];
export const RATINGS: readonly Rating[] = [1, 2, 3, 4];

export const CARD_STATES = ['new', 'learning', 'review', 'relearning'] as const;
export type CardState = (typeof CARD_STATES)[number];

export const MS_PER_DAY = 86_400_000;
/** A card that is still being learnt comes back after this pause. */
export const RELEARN_DELAY_MS = 5 * 60_000;

/** The state of the alternative engine; present once a card was reviewed under it. */
export interface Sm2State {
  ease: number;
  /** Days. */
  interval: number;
  reps: number;
}

export interface CardScheduling {
  state: CardState;
  /** Days; 0 for a new card. */
  stability: number;
  /** 1 to 10; 0 for a new card. */
  difficulty: number;
  due: number;
  lastReview: number | null;
  reps: number;
  lapses: number;
  sm2?: Sm2State;
  suspended?: boolean;
  buriedUntil?: number;
}

/** A review card: one side of a note, scheduled on its own. */
export interface SrsCard extends CardScheduling {
  id: string;
  noteId: string;
  lang: string;
  type: SrsCardType;
  createdAt: number;
}

/** What a review leaves behind besides the card's new state. */
export interface ReviewOutcome {
  rating: Rating;
  reviewedAt: number;
  /** The state before the review. */
  state: CardState;
  /** Probability of recall just before the review; 0 under SM-2. */
  retrievability: number;
  /** Days since the previous review, 0 for the first. */
  elapsedDays: number;
  /** The new interval in days; 0 when the card comes back the same session. */
  scheduledDays: number;
}

export interface ReviewLog extends ReviewOutcome {
  id: string;
  cardId: string;
}

export const DEFAULT_SM2: Sm2State = { ease: 2.5, interval: 0, reps: 0 };
export const MIN_SM2_EASE = 1.3;
/** Longest interval either engine gives, in days (100 years). */
export const MAX_INTERVAL_DAYS = 36_500;

export function createCard(now: number): CardScheduling {
  return { state: 'new', stability: 0, difficulty: 0, due: now, lastReview: null, reps: 0, lapses: 0 };
}

export function isRating(value: unknown): value is Rating {
  return value === 1 || value === 2 || value === 3 || value === 4;
}

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function countOr0(value: unknown): number {
  return Math.max(0, Math.floor(finiteOr(value, 0)));
}

export function resolveSm2State(value: unknown): Sm2State {
  if (!isPlainObject(value)) return { ...DEFAULT_SM2 };
  return {
    ease: Math.max(MIN_SM2_EASE, finiteOr(value.ease, DEFAULT_SM2.ease)),
    interval: clamp(finiteOr(value.interval, 0), 0, MAX_INTERVAL_DAYS),
    reps: countOr0(value.reps),
  };
}

/**
 * The scheduling fields of a stored or received card, made safe to compute
 * with: an unknown state is "new", stability and difficulty are clamped to
 * their ranges (a reviewed card never has difficulty 0), counts are whole
 * and non-negative, and a due date that is not a number falls back to the
 * last review (or `fallbackDue`), so no schedule can produce a NaN date.
 */
export function resolveScheduling(value: Partial<Record<keyof CardScheduling, unknown>>, fallbackDue: number) {
  const state = (CARD_STATES as readonly unknown[]).includes(value.state) ? (value.state as CardState) : 'new';
  const lastReview =
    typeof value.lastReview === 'number' && Number.isFinite(value.lastReview) ? value.lastReview : null;
  const stability = clamp(finiteOr(value.stability, 0), 0, MAX_INTERVAL_DAYS * 10);
  const difficulty = finiteOr(value.difficulty, 0);
  const resolved: CardScheduling = {
    state,
    stability,
    difficulty: state === 'new' && difficulty === 0 ? 0 : clamp(difficulty, 1, 10),
    due: finiteOr(value.due, lastReview ?? fallbackDue),
    lastReview,
    reps: countOr0(value.reps),
    lapses: countOr0(value.lapses),
  };
  if (isPlainObject(value.sm2)) resolved.sm2 = resolveSm2State(value.sm2);
  if (value.suspended === true) resolved.suspended = true;
  if (typeof value.buriedUntil === 'number' && Number.isFinite(value.buriedUntil)) {
    resolved.buriedUntil = value.buriedUntil;
  }
  return resolved;
}

/** `card` with its scheduling fields resolved; its other fields are kept. */
export function withResolvedScheduling<T extends CardScheduling>(card: T, fallbackDue: number): T {
  const { sm2: _sm2, suspended: _suspended, buriedUntil: _buriedUntil, ...rest } = card;
  return { ...rest, ...resolveScheduling(card, fallbackDue) } as T;
}
