// Which review cards are made and how reviews are scheduled.
import { isPlainObject, toFiniteNumber } from './values';

export const SRS_CARD_TYPES = ['recognition', 'production', 'cloze', 'listening'] as const;
export type SrsCardType = (typeof SRS_CARD_TYPES)[number];

export const SCHEDULING_ENGINES = ['fsrs', 'sm2'] as const;
export type SchedulingEngine = (typeof SCHEDULING_ENGINES)[number];

export const NEW_PER_DAY_OPTIONS = [0, 5, 10, 15, 20, 30, 50, 100] as const;
export const MAX_REVIEWS_OPTIONS = [50, 100, 200, 300, 500, 1000] as const;
export const RETENTION_OPTIONS = [0.85, 0.9, 0.95] as const;

export interface SchedulingChoice {
  engine: SchedulingEngine;
  newPerDay: number;
  maxReviews: number;
  desiredRetention: number;
}

export const DEFAULT_SCHEDULING: SchedulingChoice = {
  engine: 'fsrs',
  newPerDay: 20,
  maxReviews: 200,
  desiredRetention: 0.9,
};

/** The known card types of a list, in canonical order; a non-list gives all four. */
export function coerceCardTypes(value: unknown): SrsCardType[] {
  if (!Array.isArray(value)) return [...SRS_CARD_TYPES];
  return SRS_CARD_TYPES.filter((type) => value.includes(type));
}

/**
 * Snaps a value to one of the options. Starting from the default, an option
 * replaces the choice only when strictly closer, so ties keep the default or
 * the earlier option.
 */
export function snapToOption(value: unknown, options: readonly number[], fallback: number): number {
  const target = toFiniteNumber(value);
  if (target === undefined) return fallback;
  let choice = fallback;
  for (const option of options) {
    if (Math.abs(option - target) < Math.abs(choice - target)) choice = option;
  }
  return choice;
}

export function normalizeScheduling(value: unknown): SchedulingChoice {
  if (!isPlainObject(value)) return { ...DEFAULT_SCHEDULING };
  return {
    engine: value.engine === 'sm2' ? 'sm2' : 'fsrs',
    newPerDay: snapToOption(value.newPerDay, NEW_PER_DAY_OPTIONS, DEFAULT_SCHEDULING.newPerDay),
    maxReviews: snapToOption(value.maxReviews, MAX_REVIEWS_OPTIONS, DEFAULT_SCHEDULING.maxReviews),
    desiredRetention: snapToOption(value.desiredRetention, RETENTION_OPTIONS, DEFAULT_SCHEDULING.desiredRetention),
  };
}
