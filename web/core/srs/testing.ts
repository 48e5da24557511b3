// Card builders for tests of scheduling, queues and stores.
import type { SrsCardType } from '../settings';
import { createCard, MS_PER_DAY, type SrsCard } from './card';
import type { SrsNote } from './notes';

export const T0 = Date.UTC(2026, 0, 5, 12, 0, 0);
export const days = (n: number): number => n * MS_PER_DAY;

/** A new recognition card of note `noteId` created at `T0`, with `overrides` applied. */
export function testCard(overrides: Partial<SrsCard> = {}): SrsCard {
  const type: SrsCardType = 'recognition';
  return { id: 'c1', noteId: 'n1', lang: 'en', type, createdAt: T0, ...createCard(T0), ...overrides };
}

/** A card in review with the given stability, difficulty and last review. */
export function reviewedCard(overrides: Partial<SrsCard> = {}): SrsCard {
  return testCard({
    state: 'review',
    stability: 10,
    difficulty: 5,
    lastReview: T0,
    due: T0 + days(10),
    reps: 3,
    ...overrides,
  });
}

export const BOOK = 'a'.repeat(64);

/** A note for "cat" with a primary sentence that holds it. */
export function testNote(overrides: Partial<SrsNote> = {}): SrsNote {
  return {
    id: 'n1',
    lang: 'en',
    headword: 'cat',
    sentence: 'The cat sat.',
    createdAt: T0,
    dedupKey: 'en cat',
    ...overrides,
  };
}
