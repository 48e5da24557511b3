// How well a card is known, for the mastery bar of the review page.
import type { CardScheduling } from './card';

export const MASTERY_LEVELS = ['new', 'learning', 'young', 'mature', 'mastered'] as const;
export type MasteryLevel = (typeof MASTERY_LEVELS)[number];

/** Days of interval (or stability) from which a card counts as mature, and as mastered. */
const MATURE_DAYS = 21;
const MASTERED_DAYS = 180;

export function masteryLevel(card: Pick<CardScheduling, 'state' | 'stability' | 'sm2'>): MasteryLevel {
  if (card.state === 'new') return 'new';
  if (card.state === 'learning' || card.state === 'relearning') return 'learning';
  const measure = card.sm2 ? card.sm2.interval : card.stability;
  if (measure >= MASTERED_DAYS) return 'mastered';
  if (measure >= MATURE_DAYS) return 'mature';
  return 'young';
}

export function masteryBreakdown(cards: readonly CardScheduling[]): Record<MasteryLevel, number> {
  const counts: Record<MasteryLevel, number> = { new: 0, learning: 0, young: 0, mature: 0, mastered: 0 };
  for (const card of cards) counts[masteryLevel(card)] += 1;
  return counts;
}
