// The decisions of a review session: which key does what, how a session is
// kept across a reload, and how an interval reads on a rating button.
import { isBookHash } from '../library';
import { isPlainObject } from '../settings/values';
import type { Rating } from './card';

export type SessionAction = 'reveal' | 'bury' | 'suspend' | { rate: Rating };

export interface KeyPress {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
}

/**
 * What a key does during a card. Chords and keys typed into a field never
 * act; "s" and "b" work at any time, the rest depend on whether the answer
 * is showing.
 */
export function reviewKeyAction(press: KeyPress, revealed: boolean, typing: boolean): SessionAction | undefined {
  if (press.metaKey || press.ctrlKey || press.altKey || typing) return undefined;
  const key = press.key.length === 1 ? press.key.toLowerCase() : press.key;
  if (key === 's') return 'suspend';
  if (key === 'b') return 'bury';
  if (!revealed) return key === ' ' || key === 'Enter' ? 'reveal' : undefined;
  if (key === '1') return { rate: 1 };
  if (key === '2') return { rate: 2 };
  if (key === '3' || key === ' ' || key === 'Enter') return { rate: 3 };
  if (key === '4') return { rate: 4 };
  return undefined;
}

/** A session in progress: the card ids in order and how far the user got. */
export interface ReviewSessionState {
  queue: string[];
  position: number;
}

/** A session longer than this is not one the queue limits can build. */
export const MAX_SESSION_CARDS = 10_000;

export function resolveReviewSession(value: unknown): ReviewSessionState | undefined {
  if (!isPlainObject(value) || !Array.isArray(value.queue)) return undefined;
  const queue = value.queue
    .slice(0, MAX_SESSION_CARDS)
    .filter((id): id is string => typeof id === 'string' && id !== '' && id.length <= 200);
  const position = typeof value.position === 'number' && Number.isInteger(value.position) ? value.position : 0;
  if (queue.length === 0) return undefined;
  return { queue, position: Math.min(queue.length, Math.max(0, position)) };
}

/** The session after the current card was handled; a card forgotten and still active comes back at the end. */
export function advanceSession(session: ReviewSessionState, requeue: boolean): ReviewSessionState {
  const current = session.queue[session.position];
  const queue = requeue && current !== undefined ? [...session.queue, current] : session.queue;
  return { queue, position: session.position + 1 };
}

/** How an interval in days reads on a rating button. */
export function formatInterval(days: number): string {
  if (!(days > 0)) return '<10m';
  if (days < 30) return `${days}d`;
  if (days < 365) return `${Math.round(days / 30)}mo`;
  return `${(days / 365).toFixed(1)}y`;
}

/**
 * The reader link of a review's sentence: the selected context's book and
 * place when it has both, else the note's. Only a real book hash makes a
 * link, so a received note cannot point the reader anywhere else.
 */
export function reviewBookLink(
  context: { bookHash?: string; cfi?: string } | undefined,
  note: { bookHash?: string; cfi?: string },
): string | undefined {
  const source = context?.bookHash && context.cfi ? context : note;
  if (!isBookHash(source.bookHash) || !source.cfi) return undefined;
  return `/reader?${new URLSearchParams({ book: source.bookHash, loc: source.cfi })}`;
}
