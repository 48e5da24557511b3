import { describe, expect, it } from 'vitest';
import type { SrsCard } from './card';
import { buildReviewQueue, cardCounts, firstByKey, nextDayStart, spreadSiblings } from './queue';
import { days, reviewedCard, T0, testCard } from './testing';

const NOW = T0 + days(30);
const due = (id: string, noteId: string, dueAt: number, extra: Partial<SrsCard> = {}) =>
  reviewedCard({ id, noteId, due: dueAt, ...extra });
const fresh = (id: string, noteId: string, createdAt: number, extra: Partial<SrsCard> = {}) =>
  testCard({ id, noteId, createdAt, ...extra });
const ids = (cards: readonly { id: string }[]) => cards.map((card) => card.id);

describe('review queue', () => {
  const deck = [
    fresh('n-late', 'a', T0 + 5),
    due('d-late', 'b', NOW - 10),
    fresh('n-early', 'c', T0 + 1),
    due('d-early', 'd', NOW - 100),
    due('d-future', 'e', NOW + 1),
    due('d-suspended', 'f', NOW - 500, { suspended: true }),
    due('d-buried', 'g', NOW - 500, { buriedUntil: NOW + 1 }),
    due('d-unburied', 'h', NOW - 50, { buriedUntil: NOW }),
    fresh('n-suspended', 'i', T0, { suspended: true }),
    fresh('n-ja', 'j', T0 + 2, { lang: 'ja' }),
  ];

  it.each([
    [
      'every available card, due ones first',
      { newPerDay: 20, maxReviews: 200 },
      undefined,
      ['d-early', 'd-unburied', 'd-late', 'n-early', 'n-ja', 'n-late'],
    ],
    ['within the limits', { newPerDay: 1, maxReviews: 2 }, undefined, ['d-early', 'd-unburied', 'n-early']],
    ['nothing at zero limits', { newPerDay: 0, maxReviews: 0 }, undefined, []],
    ['nothing at negative limits', { newPerDay: -5, maxReviews: -1 }, undefined, []],
    ['one language only', { newPerDay: 20, maxReviews: 200 }, 'ja', ['n-ja']],
    ['no card of a language given in another case', { newPerDay: 20, maxReviews: 200 }, 'JA', []],
  ])('holds %s', (_name, limits, lang, expected) => {
    expect(ids(buildReviewQueue(deck, NOW, limits, lang))).toEqual(expected);
  });

  it('keeps the input order of equal due dates and spreads siblings', () => {
    const cards = [
      due('a1', 'a', NOW),
      due('a2', 'a', NOW),
      due('b1', 'b', NOW),
      fresh('x1', 'x', T0),
      fresh('x2', 'x', T0),
    ];
    expect(ids(buildReviewQueue(cards, NOW))).toEqual(['a1', 'b1', 'a2', 'x1', 'x2']);
  });

  it('takes the first cards of a stable sort without sorting them all', () => {
    let seed = 3;
    const next = () => {
      seed = (seed * 1_103_515_245 + 12_345) % 2_147_483_648;
      return seed / 2_147_483_648;
    };
    for (const size of [0, 1, 5, 50, 400]) {
      // Few distinct keys, so most items tie with others.
      const items = Array.from({ length: size }, (_, i) => ({ i, key: Math.floor(next() * 8) }));
      const sorted = [...items].sort((a, b) => a.key - b.key);
      for (const limit of [0, 1, 3, 20, size, size + 1, -2, Number.NaN, Number.POSITIVE_INFINITY]) {
        const expected = Number.isNaN(limit) ? [] : sorted.slice(0, Math.max(0, limit));
        expect(firstByKey(items, (item) => item.key, limit)).toEqual(expected);
      }
    }
  });

  it.each([
    ['empty', [], []],
    ['one note', ['a', 'a', 'a'], ['a0', 'a1', 'a2']],
    ['pairs of siblings', ['a', 'a', 'b', 'b'], ['a0', 'b2', 'a1', 'b3']],
    ['a long run at the front', ['a', 'a', 'a', 'b'], ['a0', 'b3', 'a1', 'a2']],
    ['already spread', ['a', 'b', 'a', 'c'], ['a0', 'b1', 'a2', 'c3']],
    ['three notes', ['a', 'a', 'a', 'b', 'b', 'c'], ['a0', 'b3', 'a1', 'b4', 'a2', 'c5']],
  ])('spreads siblings: %s', (_name, notes, expected) => {
    const cards = notes.map((noteId, i) => ({ id: `${noteId}${i}`, noteId }));
    expect(ids(spreadSiblings(cards))).toEqual(expected);
  });
});

describe('counts and burial', () => {
  it('counts only available cards as due or new', () => {
    const cards = [
      fresh('n1', 'a', T0),
      fresh('n2', 'a', T0, { buriedUntil: NOW + 1 }),
      fresh('n3', 'a', T0, { suspended: true }),
      due('d1', 'b', NOW),
      due('d2', 'b', NOW + 1),
      due('d3', 'b', NOW - 1, { suspended: true, buriedUntil: NOW + 1 }),
      due('d4', 'b', NOW - 1, { buriedUntil: NOW - 1 }),
      reviewedCard({ id: 'l1', state: 'learning', due: NOW - 1 }),
    ];
    expect(cardCounts(cards, NOW)).toEqual({ total: 8, newCount: 1, due: 3, suspended: 2 });
  });

  it.each([
    ['23:30', Date.UTC(2026, 2, 1, 23, 30), Date.UTC(2026, 2, 2)],
    ['midnight itself', Date.UTC(2026, 2, 2), Date.UTC(2026, 2, 3)],
    ['the last day of a year', Date.UTC(2026, 11, 31, 0, 1), Date.UTC(2027, 0, 1)],
  ])('returns a card buried at %s at the next UTC midnight', (_name, now, expected) => {
    expect(nextDayStart(now)).toBe(expected);
    const buried = due('x', 'a', now, { buriedUntil: nextDayStart(now) });
    expect(buildReviewQueue([buried], expected - 1)).toEqual([]);
    expect(ids(buildReviewQueue([buried], expected))).toEqual(['x']);
  });
});
