// What a review session shows, in which order, and the counts on the start
// screen. Cards are expected resolved, as the card store hands them out.
import type { CardScheduling } from './card';
import { MS_PER_DAY } from './card';

export interface QueueLimits {
  newPerDay: number;
  maxReviews: number;
}

export const DEFAULT_QUEUE_LIMITS: QueueLimits = Object.freeze({ newPerDay: 20, maxReviews: 200 });

/** What queueing needs of a card. */
export interface QueueCard extends CardScheduling {
  noteId: string;
  lang: string;
  createdAt: number;
}

/** The next midnight in UTC: a buried card returns then, whatever the local time zone. */
export function nextDayStart(now: number): number {
  return Math.floor(now / MS_PER_DAY) * MS_PER_DAY + MS_PER_DAY;
}

function isAvailable(card: CardScheduling, now: number): boolean {
  return card.suspended !== true && (card.buriedUntil === undefined || card.buriedUntil <= now);
}

/**
 * The session's queue: cards due for review (earliest first, up to
 * `maxReviews`), then new cards (oldest first, up to `newPerDay`), each part
 * with siblings spread apart. The limits apply to every session start.
 */
export function buildReviewQueue<T extends QueueCard>(
  cards: readonly T[],
  now: number,
  limits: QueueLimits = DEFAULT_QUEUE_LIMITS,
  lang?: string,
): T[] {
  const due: T[] = [];
  const fresh: T[] = [];
  for (const card of cards) {
    if (lang !== undefined && card.lang !== lang) continue;
    if (!isAvailable(card, now)) continue;
    if (card.state === 'new') fresh.push(card);
    else if (card.due <= now) due.push(card);
  }
  return [
    ...spreadSiblings(firstByKey(due, (card) => card.due, limits.maxReviews)),
    ...spreadSiblings(firstByKey(fresh, (card) => card.createdAt, limits.newPerDay)),
  ];
}

/**
 * The `limit` items with the smallest keys, in key order, equal keys in
 * input order: the same as a stable sort cut to `limit`, without sorting a
 * deck of tens of thousands to take a session of a few hundred.
 */
export function firstByKey<T>(items: readonly T[], key: (item: T) => number, limit: number): T[] {
  const count = Number.isNaN(limit) ? 0 : Math.min(items.length, Math.max(0, Math.floor(limit)));
  if (count === 0) return [];
  const keys = items.map(key);
  // Ranks items by key, then by position, so the order is total and stable.
  const before = (a: number, b: number) => (keys[a] as number) < (keys[b] as number) || (keys[a] === keys[b] && a < b);
  // A max-heap of the positions of the best `count` items seen so far.
  const heap: number[] = [];
  const swap = (i: number, j: number) => {
    const t = heap[i] as number;
    heap[i] = heap[j] as number;
    heap[j] = t;
  };
  for (let i = 0; i < items.length; i++) {
    if (heap.length < count) {
      heap.push(i);
      for (let at = heap.length - 1; at > 0; ) {
        const parent = (at - 1) >> 1;
        if (!before(heap[parent] as number, heap[at] as number)) break;
        swap(at, parent);
        at = parent;
      }
    } else if (before(i, heap[0] as number)) {
      heap[0] = i;
      for (let at = 0; ; ) {
        const left = 2 * at + 1;
        const right = left + 1;
        let largest = at;
        if (left < count && before(heap[largest] as number, heap[left] as number)) largest = left;
        if (right < count && before(heap[largest] as number, heap[right] as number)) largest = right;
        if (largest === at) break;
        swap(at, largest);
        at = largest;
      }
    }
  }
  heap.sort((a, b) => (before(a, b) ? -1 : 1));
  return heap.map((i) => items[i] as T);
}

/**
 * Reorders cards so that two cards of one note do not follow each other:
 * each step takes the first remaining card of another note than the last
 * one placed, or the first remaining card when there is none.
 */
export function spreadSiblings<T extends { noteId: string }>(cards: readonly T[]): T[] {
  const remainingByNote = new Map<string, number>();
  for (const card of cards) remainingByNote.set(card.noteId, (remainingByNote.get(card.noteId) ?? 0) + 1);
  // The cards not yet placed as a linked list, so taking one from the middle
  // is cheap; a note has only a few cards, so the skip is short.
  interface Link {
    card: T;
    next: Link | null;
  }
  const head: { next: Link | null } = { next: null };
  let tail = head;
  for (const card of cards) {
    const link: Link = { card, next: null };
    tail.next = link;
    tail = link;
  }
  const result: T[] = [];
  let lastNote: string | undefined;
  for (let left = cards.length; left > 0; left--) {
    let prev = head;
    let at = head.next;
    if (lastNote !== undefined && remainingByNote.get(lastNote) !== left) {
      while (at !== null && at.card.noteId === lastNote) {
        prev = at;
        at = at.next;
      }
    }
    if (at === null) break;
    prev.next = at.next;
    result.push(at.card);
    lastNote = at.card.noteId;
    remainingByNote.set(lastNote, (remainingByNote.get(lastNote) ?? 1) - 1);
  }
  return result;
}

export interface CardCounts {
  total: number;
  newCount: number;
  due: number;
  suspended: number;
}

export function cardCounts(cards: readonly CardScheduling[], now: number): CardCounts {
  const counts: CardCounts = { total: cards.length, newCount: 0, due: 0, suspended: 0 };
  for (const card of cards) {
    if (card.suspended === true) counts.suspended += 1;
    else if (!isAvailable(card, now)) continue;
    else if (card.state === 'new') counts.newCount += 1;
    else if (card.due <= now) counts.due += 1;
  }
  return counts;
}
