import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { DEFAULT_SCHEDULING } from '../../../core/settings';
import { applyReview, type Rating, type SrsCard } from '../../../core/srs';
import { BOOK, days, T0 } from '../../../core/srs/testing';
import { mineWord } from '../controllers/mineWord';
import { createSrsStore, type SrsStore } from '../stores/srsStore';
import { createReviewLogSyncAdapter, createVocabItemSyncAdapter, vocabItemReplicaId } from './srsSyncAdapters';
import { MemoryReplicaDevice, MemoryReplicaServer } from './testing/memoryReplica';

interface Device {
  store: SrsStore;
  replica: MemoryReplicaDevice;
  /** One run: collect, push, pull, apply, adapters in order. */
  sync(): Promise<void>;
  /** Only pull and apply, as a run does with rows this device has not collected over. */
  receive(): Promise<void>;
  review(type: SrsCard['type'], rating: Rating, at: number): Promise<void>;
}

function device(server: MemoryReplicaServer, id: string): Device {
  let next = 0;
  const newId = () => `${id}-${++next}`;
  const store = createSrsStore({ indexedDB: new IDBFactory(), now: () => T0, newId });
  const replica = new MemoryReplicaDevice(id, server);
  const shared = { store, replica, newId, now: () => T0 };
  const adapters = [
    createVocabItemSyncAdapter(shared),
    createReviewLogSyncAdapter({ ...shared, deviceId: async () => id, scheduling: async () => DEFAULT_SCHEDULING }),
  ];
  return {
    store,
    replica,
    async sync() {
      for (const adapter of adapters) await adapter.collect();
      replica.push();
      const rows = replica.pull();
      for (const adapter of adapters) await adapter.apply(rows);
    },
    async receive() {
      const rows = replica.pull();
      for (const adapter of adapters) await adapter.apply(rows);
    },
    async review(type, rating, at) {
      const card = (await store.allCards()).find((c) => c.type === type);
      if (!card) throw new Error(`no ${type} card`);
      const { card: reviewed, log } = applyReview(card, rating, at, { engine: 'fsrs' });
      await store.recordReview(reviewed, { id: newId(), cardId: card.id, ...log });
    },
  };
}

/** The scheduling of each card by type, without the ids that differ between devices. */
async function scheduleOf(store: SrsStore) {
  const cards = await store.allCards();
  return Object.fromEntries(
    cards.map(({ id: _id, noteId: _noteId, createdAt: _createdAt, ...rest }) => [rest.type, rest]),
  );
}

describe('notes and reviews between two devices', () => {
  it('brings a mined note to the other device and replays reviews from both to identical cards', async () => {
    const server = new MemoryReplicaServer();
    const a = device(server, 'dev-a');
    const b = device(server, 'dev-b');
    await mineWord(
      { lang: 'en', headword: 'cat', definition: 'Katze', sentence: 'The cat sat.', bookHash: BOOK },
      T0,
      a.store,
    );
    await a.sync();
    await b.receive();
    const [note] = await b.store.allNotes();
    expect(note).toMatchObject({
      headword: 'cat',
      definition: 'Katze',
      sentence: 'The cat sat.',
      bookHash: BOOK,
      dedupKey: 'en cat',
    });
    expect((await b.store.allCards()).map((c) => c.type).sort()).toEqual([
      'cloze',
      'listening',
      'production',
      'recognition',
    ]);

    // Both devices review, each before seeing the other's reviews.
    await a.review('recognition', 3, T0 + days(1));
    await b.review('recognition', 1, T0 + days(2));
    await b.review('recognition', 3, T0 + days(2) + 600_000);
    await a.review('cloze', 4, T0 + days(3));
    await b.sync();
    await a.sync();
    await b.receive();

    const onA = await scheduleOf(a.store);
    expect(onA).toEqual(await scheduleOf(b.store));
    expect(onA.recognition).toMatchObject({ reps: 3, lapses: 1, lastReview: T0 + days(2) + 600_000 });
    expect(onA.cloze).toMatchObject({ reps: 1, state: 'review' });
    // Reviews of the other device change the card, not the local review history.
    expect((await b.store.allLogs()).map((log) => log.rating)).toEqual([1, 3]);
  });

  it('never blanks a meaning the device has, and skips rows without a word', async () => {
    const server = new MemoryReplicaServer();
    const a = device(server, 'dev-a');
    const b = device(server, 'dev-b');
    await mineWord({ lang: 'en', headword: 'cat', definition: 'Katze', sentence: 'The cat sat.' }, T0, b.store);
    await mineWord({ lang: 'en', headword: 'cat', sentence: 'A cat ran.' }, T0 + 1, a.store);
    await a.replica.update('vocabItem', await vocabItemReplicaId('en '), { lang: 'en', headword: '' });
    await a.sync();
    await b.receive();
    const notes = await b.store.allNotes();
    expect(notes).toHaveLength(1);
    expect(notes[0]).toMatchObject({ definition: 'Katze', sentence: 'A cat ran.' });
    expect(notes[0]?.contexts?.map((c) => c.sentence)).toEqual(['The cat sat.']);
  });
});
