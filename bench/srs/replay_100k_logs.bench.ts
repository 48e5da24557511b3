// Rebuilding cards from 100,000 review logs, as applying reviews from other
// devices does: 10,000 cards with ten logs each, the logs of a card handed
// over in a shuffled arrival order.

import { report, time } from '../lib/report';
import {
  createCard,
  MS_PER_DAY,
  type Rating,
  type ReplayLog,
  replayCardScheduling,
  schedulingParams,
  type SrsCard,
} from '../../web/core/srs';

const CARDS = 10_000;
const LOGS_PER_CARD = 10;
const START = Date.UTC(2026, 0, 1);

/** A small deterministic generator, so every run replays the same logs. */
function random(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s ^ (s >>> 15), 0x2c1b3c6d) + 0x9e3779b9) >>> 0;
    return s / 0x100000000;
  };
}

const next = random(11);
const work: { card: SrsCard; logs: ReplayLog[] }[] = [];
for (let i = 0; i < CARDS; i++) {
  const card: SrsCard = {
    id: `card-${i}`,
    noteId: `note-${i >> 2}`,
    lang: 'en',
    type: 'recognition',
    createdAt: START,
    ...createCard(START),
  };
  const logs: ReplayLog[] = [];
  let at = START;
  for (let l = 0; l < LOGS_PER_CARD; l++) {
    at += Math.floor(next() * 10 * MS_PER_DAY);
    logs.push({
      id: `${i}-${l}-${Math.floor(next() * 1e9)}`,
      rating: (1 + Math.floor(next() * 4)) as Rating,
      reviewedAt: at,
    });
  }
  logs.sort(() => next() - 0.5);
  work.push({ card, logs });
}

const options = { engine: 'fsrs' as const, fsrsParams: schedulingParams({}) };
const replayAll = () => work.map(({ card, logs }) => replayCardScheduling(card, logs, options));
const replayed = replayAll();
if (replayed.some((card) => card.reps !== LOGS_PER_CARD)) throw new Error('a card lost reviews in replay');
const samples = await time(replayAll, 15, 2);
report('replay_100k_logs', samples, 'ms', { kind: 'max', value: 500 });
