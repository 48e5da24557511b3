import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { testBook, testHash } from '../../../core/library/testing';
import { createWebLibraryStore } from '../../library';
import { savePosition } from './savePosition';

function openStore(now: () => number) {
  return createWebLibraryStore({ indexedDB: new IDBFactory(), now, storage: { persist: async () => true } });
}

describe('savePosition', () => {
  it('patches the position into both records and keeps what others wrote since the book opened', async () => {
    let time = 1_000;
    const store = openStore(() => time);
    const hash = testHash();
    await store.putBook(testBook({ hash, readingStatus: 'reading', updatedAt: 1 }));
    await store.putConfig({ bookHash: hash, updatedAt: 1, location: 'epubcfi(/6/2)', companionHash: testHash() });
    // The reader opened the book with that record; meanwhile a note and a pairing change are written.
    const note = { id: 'n1', type: 'annotation' as const, cfi: 'epubcfi(/6/4!/4/2,/1:0,/1:5)' };
    await store.updateConfig(hash, { booknotes: [note], companionHash: undefined });
    time = 2_000;
    let notified = 0;
    await savePosition({ store, notify: () => notified++ }, hash, {
      fraction: 0.4,
      cfi: 'epubcfi(/6/8!/4/2/1:0)',
      progress: [4, 10],
    });
    expect(await store.getConfig(hash)).toEqual({
      bookHash: hash,
      updatedAt: 2_000,
      location: 'epubcfi(/6/8!/4/2/1:0)',
      progress: [4, 10],
      lastMode: 'read',
      booknotes: [note],
    });
    expect(await store.getBook(hash)).toMatchObject({ progress: [4, 10], updatedAt: 2_000, readingStatus: 'reading' });
    expect(notified).toBe(1);
    store.close();
  });

  it('leaves the saved location and progress alone when the position has none', async () => {
    const store = openStore(() => 5);
    const hash = testHash();
    await store.putBook(testBook({ hash, progress: [2, 9] }));
    await store.putConfig({ bookHash: hash, updatedAt: 1, location: 'epubcfi(/6/2)', progress: [2, 9] });
    await savePosition({ store, notify: () => undefined }, hash, { fraction: 0.3 });
    expect(await store.getConfig(hash)).toMatchObject({
      location: 'epubcfi(/6/2)',
      progress: [2, 9],
      lastMode: 'read',
    });
    expect((await store.getBook(hash))?.progress).toEqual([2, 9]);
    store.close();
  });

  it('does not bring back a book removed while it was open', async () => {
    const store = openStore(() => 5);
    const hash = testHash();
    await store.putBook(testBook({ hash }));
    await store.deleteBook(hash);
    await savePosition({ store, notify: () => undefined }, hash, { fraction: 0.3, progress: [1, 3] });
    expect(await store.getBook(hash)).toBeUndefined();
    store.close();
  });
});
