import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import type { AudiobookRecord } from '../../../core/library';
import { testBook, testHash } from '../../../core/library/testing';
import { getLibrarySearchStore } from '../search/searchStore';
import { createWebLibraryStore } from '../stores/libraryStore';
import { createUserListsStore } from '../stores/userListsStore';
import { loadLibraryAudiobook, removeBookFromLibrary, setReadingStatus } from './libraryBooks';

const A = testHash(1);
const B = testHash(2);

function openStore() {
  return createWebLibraryStore({ indexedDB: new IDBFactory(), storage: { persist: async () => true } });
}

function memoryLists() {
  const map = new Map<string, string>();
  const storage = {
    getItem: (key: string) => map.get(key) ?? null,
    setItem: (key: string, value: string) => void map.set(key, value),
  } as Storage;
  return createUserListsStore({ storage: () => storage, randomUUID: () => 'c1' });
}

describe('removeBookFromLibrary', () => {
  it('clears the index, summaries and collections, then the book, even when the other stores fail', async () => {
    const store = openStore();
    await store.putBook(testBook({ hash: A }));
    await store.putBook(testBook({ hash: B }));
    await store.putBookFile(A, new Blob(['x']));
    const lists = memoryLists();
    lists.createCollection('Shelf');
    lists.toggleInCollection('c1', A);
    lists.toggleInCollection('c1', B);
    const calls: string[] = [];

    await removeBookFromLibrary(store, A, {
      lists,
      removeFromSearchIndex: async (hash) => {
        calls.push(`index ${hash === A}`);
        throw new Error('index unavailable');
      },
      removeSummaries: async () => {
        calls.push('summaries');
        throw new Error('no summaries store');
      },
    });

    expect(calls).toEqual(['index true', 'summaries']);
    expect(lists.loadCollections()[0]?.bookHashes).toEqual([B]);
    expect((await store.listBooks()).map((book) => book.hash)).toEqual([B]);
    expect(await store.getBookFile(A)).toBeUndefined();
  });
});

describe('removeBookFromLibrary without hooks', () => {
  it('deletes the book’s entries from this page’s search index and keeps the others', async () => {
    const search = getLibrarySearchStore();
    for (const hash of [A, B]) {
      const chunk = {
        key: `${hash}:0:0:0`,
        bookHash: hash,
        chunkId: '0:0:0',
        text: 't',
        body: 't',
        cfi: null,
        sectionIndex: 0,
        page: 1,
      };
      await search.saveIndex({ bookHash: hash, status: 'indexed', chunkCount: 1, format: 'EPUB', indexedAt: 1 }, [
        chunk,
      ]);
    }
    const store = openStore();
    await store.putBook(testBook({ hash: A }));
    await removeBookFromLibrary(store, A, { lists: memoryLists() });
    expect((await search.allMeta()).map((meta) => meta.bookHash)).toEqual([B]);
    expect((await search.allChunks()).map((chunk) => chunk.bookHash)).toEqual([B]);
  });
});

describe('loadLibraryAudiobook', () => {
  const audiobook: AudiobookRecord = {
    files: [{ index: 0, durationMs: 1000, title: 'One' }],
    chapters: [{ index: 0, title: 'One', fileIndex: 0, startMs: 0, endMs: 1000 }],
    totalDurationMs: 1000,
    source: 'imported',
    streaming: false,
  };

  it('gives the book, its audiobook and what the player remembers, with an empty note list by default', async () => {
    const store = openStore();
    await store.putBook(testBook({ hash: A, format: 'AUDIO' }));
    await store.updateConfig(A, { audiobook, companionHash: B });
    expect(await loadLibraryAudiobook(store, A)).toEqual({
      book: testBook({ hash: A, format: 'AUDIO' }),
      audiobook,
      booknotes: [],
      companionHash: B,
    });
  });

  it.each([
    ['no such book', undefined, true],
    ['an ebook, even one with an audiobook record', 'EPUB', true],
    ['an audiobook without its record', 'AUDIO', false],
  ] as const)('gives nothing for %s', async (_name, format, withRecord) => {
    const store = openStore();
    if (format) await store.putBook(testBook({ hash: A, format }));
    await store.updateConfig(A, withRecord ? { audiobook } : { lastMode: 'listen' });
    expect(await loadLibraryAudiobook(store, A)).toBeUndefined();
  });
});

describe('setReadingStatus', () => {
  it('stamps the first finish only and changes nothing for a book that is not there', async () => {
    const store = openStore();
    await store.putBook(testBook({ hash: A, author: 'Kept' }));
    await setReadingStatus(store, A, 'finished', 10);
    await setReadingStatus(store, A, 'reading', 20);
    expect(await setReadingStatus(store, A, 'finished', 30)).toEqual(
      testBook({ hash: A, author: 'Kept', readingStatus: 'finished', finishedAt: 10, updatedAt: 30 }),
    );
    expect(await setReadingStatus(store, B, 'finished', 40)).toBeUndefined();
  });
});
