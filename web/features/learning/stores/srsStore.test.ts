import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import type { SrsCard } from '../../../core/srs';
import { BOOK, reviewedCard, T0, testNote } from '../../../core/srs/testing';
import { mineButtonState, mineWord } from '../controllers/mineWord';
import { SRS_DB_NAME, SRS_UPGRADE_BLOCKED_MESSAGE } from './srsDatabase';
import { createSrsStore, MAX_AUDIO_BYTES, mergeSyncedNote } from './srsStore';

function openStore(factory = new IDBFactory()) {
  let id = 0;
  const newId = () => `id-${++id}`;
  return { factory, store: createSrsStore({ indexedDB: factory, now: () => T0, newId }), newId };
}

function openRaw(factory: IDBFactory, version?: number, upgrade?: (db: IDBDatabase) => void): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = factory.open(SRS_DB_NAME, version);
    request.onupgradeneeded = () => upgrade?.(request.result);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function rawPut(factory: IDBFactory, store: string, value: unknown): Promise<void> {
  const db = await openRaw(factory);
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction(store, 'readwrite');
    tx.objectStore(store).put(value);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}

const cat = (sentence?: string, extra = {}) => ({ lang: 'en', headword: 'cat', sentence, ...extra });
const typesOf = (cards: SrsCard[]) => cards.map((card) => card.type).sort();

describe('review database', () => {
  it('creates its four stores and indexes, and adds what an older version lacks', async () => {
    const factory = new IDBFactory();
    const old = await openRaw(factory, 1, (db) =>
      db.createObjectStore('notes', { keyPath: 'id' }).createIndex('byDedup', 'dedupKey', { unique: true }),
    );
    old.close();
    const { store } = openStore(factory);
    await store.allCards();
    store.close();
    const db = await openRaw(factory);
    expect(db.version).toBe(2);
    expect([...db.objectStoreNames].sort()).toEqual(['audio', 'cards', 'logs', 'notes']);
    const tx = db.transaction(['notes', 'cards', 'audio']);
    expect(tx.objectStore('notes').index('byDedup').unique).toBe(true);
    expect([...tx.objectStore('cards').indexNames].sort()).toEqual(['byLang', 'byNote']);
    expect([...tx.objectStore('audio').indexNames]).toEqual(['audioByNote']);
    db.close();
  });

  it('fails an upgrade held up by another window with a message naming the store', async () => {
    const factory = new IDBFactory();
    const old = await openRaw(factory, 1);
    old.onversionchange = () => undefined; // an old window that does not let go
    const { store } = openStore(factory);
    await expect(store.allNotes()).rejects.toThrow(SRS_UPGRADE_BLOCKED_MESSAGE);
    old.close();
    // A failed open is forgotten and tried again.
    await expect(store.allNotes()).resolves.toEqual([]);
  });
});

describe('mining', () => {
  it('keeps one note for a word mined twice, with both sentences, and the button follows', async () => {
    const { store, newId } = openStore();
    expect(await mineButtonState(store, cat('The cat sat.'))).toBe('save');
    const first = await mineWord(
      cat('The cat sat.', { definition: 'Katze', bookHash: BOOK, cfi: 'epubcfi(/6/4)' }),
      T0,
      store,
      newId,
    );
    expect(first).toEqual({ created: true, appended: false, noteId: 'id-1' });
    expect(await mineButtonState(store, cat('The  cat sat. '))).toBe('saved');
    expect(await mineButtonState(store, { ...cat('A cat ran.'), headword: 'Cat' })).toBe('addSentence');
    const second = await mineWord(cat('A cat ran.', { definition: 'changed', bookHash: BOOK }), T0 + 9, store, newId);
    expect(second).toEqual({ created: false, appended: true, noteId: 'id-1' });
    expect(await mineButtonState(store, cat('A cat ran.'))).toBe('saved');

    const [note, ...others] = await store.allNotes();
    expect(others).toEqual([]);
    expect(note).toMatchObject({ headword: 'cat', definition: 'Katze', sentence: 'The cat sat.', dedupKey: 'en cat' });
    expect(note?.contexts).toEqual([{ sentence: 'A cat ran.', bookHash: BOOK, addedAt: T0 + 9 }]);
    expect(typesOf(await store.allCards())).toEqual(['cloze', 'listening', 'production', 'recognition']);
  });

  it('stops at ten sentences and treats a sentence differing in spacing as a repeat', async () => {
    const { store, newId } = openStore();
    await mineWord(cat('Cat 0.'), T0, store, newId);
    for (let i = 1; i <= 9; i++) expect((await mineWord(cat(`Cat ${i}.`), T0 + i, store, newId)).appended).toBe(true);
    expect((await mineWord(cat('Cat 10.'), T0 + 10, store, newId)).appended).toBe(false);
    expect((await mineWord(cat(' Cat\t3. '), T0 + 11, store, newId)).appended).toBe(false);
    expect((await store.allNotes())[0]?.contexts).toHaveLength(9);
  });

  it('adds exactly one cloze card once a later sentence holds the word', async () => {
    const { store, newId } = openStore();
    await mineWord(cat('We concatenate.'), T0, store, newId);
    expect(typesOf(await store.allCards())).toEqual(['listening', 'recognition']);
    await mineWord(cat('Catalogue entries.'), T0 + 1, store, newId);
    expect(typesOf(await store.allCards())).toEqual(['listening', 'recognition']);
    await mineWord(cat('A cat ran.'), T0 + 2, store, newId);
    await mineWord(cat('Another cat.'), T0 + 3, store, newId);
    const cards = await store.allCards();
    expect(typesOf(cards)).toEqual(['cloze', 'listening', 'recognition']);
    expect(cards.find((card) => card.type === 'cloze')).toMatchObject({
      createdAt: T0 + 2,
      due: T0 + 2,
      noteId: 'id-1',
    });
  });

  it('creates one note when the same word is mined twice at once', async () => {
    const { store, newId } = openStore();
    const results = await Promise.all([
      mineWord(cat('One cat.'), T0, store, newId),
      mineWord(cat('Two cats, one cat.'), T0, store, newId),
    ]);
    expect(results.map((r) => r.created).sort()).toEqual([false, true]);
    expect(await store.allNotes()).toHaveLength(1);
  });

  it('files a word from a book without language under und and drops a malformed book hash', async () => {
    const { store, newId } = openStore();
    await mineWord(
      { headword: ' Katze ', sentence: 'Die Katze.', bookHash: '../../etc', cfi: 'x'.repeat(5000) },
      T0,
      store,
      newId,
    );
    const [note] = await store.allNotes();
    expect(note).toMatchObject({ lang: 'und', headword: 'Katze', dedupKey: 'und katze' });
    expect(note?.bookHash).toBeUndefined();
    expect(note?.cfi).toHaveLength(2000);
    await expect(mineWord({ lang: 'en', headword: ' … ' }, T0, store, newId)).rejects.toThrow('Nothing to save');
  });
});

describe('cards and logs', () => {
  it('records a review with its card, and resolves damaged records on the way out', async () => {
    const { factory, store } = openStore();
    const card = reviewedCard({ id: 'c1' });
    const log = {
      id: 'l1',
      cardId: 'c1',
      rating: 3 as const,
      reviewedAt: T0,
      state: 'review' as const,
      retrievability: 0.9,
      elapsedDays: 1,
      scheduledDays: 4,
    };
    await store.recordReview(card, log);
    expect(await store.allCards()).toEqual([card]);
    expect(await store.allLogs()).toEqual([log]);
    await rawPut(factory, 'cards', {
      id: 'c2',
      noteId: 'n1',
      lang: 'en',
      type: 'cloze',
      createdAt: T0,
      state: 'review',
      difficulty: 0,
      stability: 0,
      due: Number.NaN,
    });
    await rawPut(factory, 'cards', { id: 'c3', type: 'cloze' });
    await rawPut(factory, 'logs', { id: 'l2', cardId: 'c1', rating: 'good', reviewedAt: T0 });
    const cards = await store.allCards();
    expect(cards.map((c) => c.id)).toEqual(['c1', 'c2']);
    expect(cards[1]).toMatchObject({ difficulty: 1, stability: 0, due: T0 });
    expect(await store.allLogs()).toHaveLength(1);
  });

  it('finds notes by ids and by key', async () => {
    const { store, newId } = openStore();
    await mineWord(cat('The cat sat.'), T0, store, newId);
    expect([...(await store.notesByIds(['id-1', 'id-1', 'missing'])).keys()]).toEqual(['id-1']);
    expect(await store.hasNote('en cat')).toBe(true);
    expect(await store.hasNote('en dog')).toBe(false);
  });
});

describe('notes from another device', () => {
  it('merges into the note with the same key without blanking what this device has', async () => {
    const { store, newId } = openStore();
    await mineWord(cat('The cat sat.', { definition: 'Katze' }), T0, store, newId);
    await mineWord(cat('Local cat.'), T0 + 5, store, newId);
    const incoming = testNote({
      id: 'remote',
      sentence: 'Remote cat.',
      createdAt: T0 - 1,
      contexts: [{ sentence: 'The cat sat.', addedAt: T0 - 1 }],
    });
    await store.syncNote(incoming, [], 'en cat');
    const [note, ...others] = await store.allNotes();
    expect(others).toEqual([]);
    expect(note).toMatchObject({ id: 'id-1', definition: 'Katze', sentence: 'Remote cat.', createdAt: T0 - 1 });
    expect(note?.contexts?.map((c) => c.sentence)).toEqual(['The cat sat.', 'Local cat.']);
    expect(await store.allCards()).toHaveLength(4);
  });

  it('stores a note it does not have with its cards', async () => {
    const { store } = openStore();
    await store.syncNote(testNote({ id: 'remote' }), [reviewedCard({ id: 'rc', noteId: 'remote' })], 'en cat');
    expect((await store.noteByDedup('en cat'))?.id).toBe('remote');
    expect((await store.allCards()).map((c) => c.id)).toEqual(['rc']);
  });

  it('caps the united sentences to ten with the primary one', () => {
    const many = (prefix: string, at: number) =>
      Array.from({ length: 9 }, (_, i) => ({ sentence: `${prefix} ${i}`, addedAt: at + i }));
    const merged = mergeSyncedNote(
      testNote({ contexts: many('a', 10) }),
      testNote({ sentence: '', contexts: many('b', 0) }),
    );
    expect(merged.sentence).toBe('The cat sat.');
    expect(merged.contexts?.map((c) => c.sentence)).toEqual([...many('b', 0).map((c) => c.sentence)]);
  });
});

describe('clips', () => {
  it('keeps audio clips and refuses anything else or anything too large', async () => {
    const { store } = openStore();
    const clip = new Blob([new Uint8Array([1, 2, 3])], { type: 'audio/mpeg' });
    await store.putAudio('n1', 'word', clip, 'en-US-Voice');
    const stored = await store.getAudio('n1', 'word');
    expect(stored).toMatchObject({ id: 'n1:word', noteId: 'n1', kind: 'word', voice: 'en-US-Voice', createdAt: T0 });
    expect(await stored?.blob.arrayBuffer()).toEqual(await clip.arrayBuffer());
    expect(await store.getAudio('n1', 'sentence')).toBeUndefined();
    await expect(store.putAudio('n1', 'word', new Blob(['<script>'], { type: 'text/html' }), 'v')).rejects.toThrow(
      'Clip refused',
    );
    const huge = new Blob([new Uint8Array(MAX_AUDIO_BYTES + 1)], { type: 'audio/mpeg' });
    await expect(store.putAudio('n1', 'word', huge, 'v')).rejects.toThrow('Clip refused');
  });
});
