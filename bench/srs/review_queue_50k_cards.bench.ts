// The review session's queue over a deck of 50,000 cards (four per note, a
// mix of new, learning and review cards, some suspended or buried), built
// through the same call the review page makes at session start.

import { report, time } from '../lib/report';
import {
  applyReview,
  buildReviewQueue,
  createCard,
  DEFAULT_QUEUE_LIMITS,
  MS_PER_DAY,
  type Rating,
  type SrsCard,
} from '../../web/core/srs';
import { SRS_CARD_TYPES } from '../../web/core/settings';

const CARDS = 50_000;
const START = Date.UTC(2026, 0, 1);
const NOW = START + 120 * MS_PER_DAY;

/** A small deterministic generator, so every run queues the same deck. */
function random(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s ^ (s >>> 15), 0x2c1b3c6d) + 0x9e3779b9) >>> 0;
    return s / 0x100000000;
  };
}

function buildDeck(): SrsCard[] {
  const next = random(7);
  const deck: SrsCard[] = [];
  for (let i = 0; i < CARDS; i++) {
    const createdAt = START + Math.floor(next() * 100 * MS_PER_DAY);
    let card: SrsCard = {
      id: `card-${i}`,
      noteId: `note-${Math.floor(i / SRS_CARD_TYPES.length)}`,
      lang: next() < 0.8 ? 'en' : 'ja',
      type: SRS_CARD_TYPES[i % SRS_CARD_TYPES.length] ?? 'recognition',
      createdAt,
      ...createCard(createdAt),
    };
    // Two cards in three have a history of a few reviews.
    const reviews = next() < 0.33 ? 0 : 1 + Math.floor(next() * 6);
    let at = createdAt;
    for (let r = 0; r < reviews && at < NOW; r++) {
      card = applyReview(card, (1 + Math.floor(next() * 4)) as Rating, at, { engine: 'fsrs' }).card;
      at = card.due + Math.floor(next() * 3 * MS_PER_DAY);
    }
    const roll = next();
    if (roll < 0.03) card.suspended = true;
    else if (roll < 0.05) card.buriedUntil = NOW + MS_PER_DAY;
    deck.push(card);
  }
  return deck;
}

const deck = buildDeck();
const queue = buildReviewQueue(deck, NOW, DEFAULT_QUEUE_LIMITS);
if (queue.length !== DEFAULT_QUEUE_LIMITS.maxReviews + DEFAULT_QUEUE_LIMITS.newPerDay) {
  throw new Error(`queue of ${queue.length} cards, expected a full session`);
}
const samples = await time(() => buildReviewQueue(deck, NOW, DEFAULT_QUEUE_LIMITS), 30, 3);
report('review_queue_50k_cards', samples, 'ms', { kind: 'max', value: 50 });
