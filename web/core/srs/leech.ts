// Leeches: cards forgotten so often that reviewing them wastes time.
import type { CardScheduling } from './card';

export const LEECH_LAPSES = 8;

export function isLeech(card: Pick<CardScheduling, 'lapses'>, threshold = LEECH_LAPSES): boolean {
  return card.lapses >= threshold;
}

/** Whether a review took the card's lapses from below the threshold to it or above. */
export function becameLeech(
  before: Pick<CardScheduling, 'lapses'>,
  after: Pick<CardScheduling, 'lapses'>,
  threshold = LEECH_LAPSES,
): boolean {
  return !isLeech(before, threshold) && isLeech(after, threshold);
}
