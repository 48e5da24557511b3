import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import type { BookRecord } from '../../../core/library';
import { LIBRARY_DB_NAME, LIBRARY_UPGRADE_BLOCKED_MESSAGE } from './libraryDatabase';
import { createWebLibraryStore } from './libraryStore';

const A = 'a'.repeat(64);
const B = 'b'.repeat(64);
// Shares its first 63 characters with A.
const A2 = `${'a'.repeat(63)}0`;

function book(hash: string, fields: Partial<BookRecord> = {}): BookRecord {
  return { hash, format: 'EPUB', title: `Book ${hash.slice(0, 4)}`, createdAt: 1, updatedAt: 1, ...fields };
}

function openStore(factory = new IDBFactory(), now = () => 1_000) {
  return createWebLibraryStore({ indexedDB: factory, now, storage: { persist: async () => true } });
}

function openRaw(factory: IDBFactory, version: number, upgrade?: (db: IDBDatabase) => void): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = factory.open(LIBRARY_DB_NAME, version);
    request.onupgradeneeded = () => upgrade?.(request.result);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/** Writes past the store's own checks, as an older version or another program might have. */
async function rawPut(factory: IDBFactory, store: string, value: unknown, key?: IDBValidKey): Promise<void> {
  await openStore(factory).listConfigs();
  const db = await openRaw(factory, 2);
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction(store, 'readwrite');
    tx.objectStore(store).put(value, key);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}

async function rawKeys(factory: IDBFactory, store: string): Promise<IDBValidKey[]> {
  const db = await openRaw(factory, 2);
  const keys = await new Promise<IDBValidKey[]>((resolve, reject) => {
    const request = db.transaction(store).objectStore(store).getAllKeys();
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  db.close();
  return keys;
}

describe('opening', () => {
  it('upgrades a version 1 database without losing its books and adds the missing stores', async () => {
    const factory = new IDBFactory();
    const v1 = await openRaw(factory, 1, (db) => db.createObjectStore('books', { keyPath: 'hash' }));
    await new Promise<void>((resolve) => {
      const tx = v1.transaction('books', 'readwrite');
      tx.objectStore('books').put(book(A));
      tx.oncomplete = () => resolve();
    });
    v1.close();

    const store = openStore(factory);
    expect((await store.listBooks()).map((b) => b.hash)).toEqual([A]);
    await store.putBookCover(A, new Blob(['img']));
    expect(await store.getBookCover(A)).toBeInstanceOf(Blob);
  });

  it('fails with a named message when an older window blocks the upgrade', async () => {
    const factory = new IDBFactory();
    // An old window that never closes its version 1 connection.
    await openRaw(factory, 1, (db) => db.createObjectStore('books', { keyPath: 'hash' }));
    await expect(openStore(factory).listBooks()).rejects.toThrow(LIBRARY_UPGRADE_BLOCKED_MESSAGE);
  });

  it('closes its connection when another window upgrades, so the upgrade is not blocked', async () => {
    const factory = new IDBFactory();
    const store = openStore(factory);
    await store.putBook(book(A));
    const newer = await openRaw(factory, 3);
    newer.close();
    // The stale connection is gone: reopening at version 2 now fails instead of using it.
    await expect(store.getBook(A)).rejects.toThrow();
  });

  it('asks for persistent storage once per store, and a refusal changes nothing', async () => {
    const persist = vi.fn(async () => {
      throw new Error('denied');
    });
    const store = createWebLibraryStore({ indexedDB: new IDBFactory(), storage: { persist } });
    await store.putBook(book(A));
    await store.listBooks();
    expect(persist).toHaveBeenCalledTimes(1);
  });
});

describe('book records', () => {
  it('lists live books newest first, leaving out tombstones and unusable records', async () => {
    const factory = new IDBFactory();
    const store = openStore(factory);
    await store.putBook(book(A, { updatedAt: 5 }));
    await store.putBook(book(B, { updatedAt: 9 }));
    await store.putBook(book(A2, { updatedAt: 7, deletedAt: 8 }));
    await rawPut(factory, 'books', { hash: 'C'.repeat(64), format: 'EPUB', title: 'upper-case hash' });
    expect((await store.listBooks()).map((b) => b.hash)).toEqual([B, A]);
    expect(await store.getBook(A2)).toBeUndefined();
  });

  it('takes over a read already under way on its first listing only, resolving it, and reads afresh after a failed one', async () => {
    const factory = new IDBFactory();
    const stale = [book(B, { updatedAt: 1 }), { hash: 'not a hash' }, book(A, { updatedAt: 2, deletedAt: 3 })];
    const store = createWebLibraryStore({
      indexedDB: factory,
      storage: { persist: async () => true },
      earlyBooks: () => Promise.resolve(stale),
    });
    await store.putBook(book(A, { updatedAt: 5 }));
    // The early read was taken before the write: the first listing shows what it read, resolved.
    expect((await store.listBooks()).map((b) => b.hash)).toEqual([B]);
    expect((await store.listBooks()).map((b) => b.hash)).toEqual([A]);

    const failing = createWebLibraryStore({
      indexedDB: factory,
      storage: { persist: async () => true },
      earlyBooks: () => Promise.reject(new Error('the early read failed')),
    });
    expect((await failing.listBooks()).map((b) => b.hash)).toEqual([A]);
  });

  it('resolves what it reads: wrong types are dropped and unknown formats open as EPUB', async () => {
    const factory = new IDBFactory();
    await rawPut(factory, 'books', {
      hash: A,
      format: 'djvu',
      title: 'T',
      createdAt: 3,
      author: 42,
      progress: [1, Number.NaN],
      tags: ['x', 7],
      readingStatus: 'abandoned',
      extra: 'dropped',
    });
    expect(await openStore(factory).getBook(A)).toEqual({
      hash: A,
      format: 'EPUB',
      title: 'T',
      createdAt: 3,
      updatedAt: 3,
      tags: ['x'],
    });
  });

  it('refuses to store a record whose hash is not lower-case hex SHA-256', async () => {
    const store = openStore();
    await expect(store.putBook(book('A'.repeat(64)))).rejects.toThrow('Not a book hash');
    await expect(store.putBookFile('abc', new Blob(['x']))).rejects.toThrow('Not a book hash');
  });

  it('keeps both of two racing patches, from one window or two', async () => {
    const factory = new IDBFactory();
    const first = openStore(factory);
    const second = openStore(factory);
    await first.putBook(book(A));
    await Promise.all([
      first.updateBook(A, { author: 'Enriched Author' }),
      second.updateBook(A, { uploadedAt: 50 }),
      first.updateBook(A, (current) => ({ tags: [...(current?.tags ?? []), 'one'] })),
      second.updateBook(A, (current) => ({ tags: [...(current?.tags ?? []), 'two'] })),
    ]);
    expect(await first.getBook(A)).toMatchObject({ author: 'Enriched Author', uploadedAt: 50, tags: ['one', 'two'] });
  });

  it('rejects with the error of a patch function that throws, and changes nothing', async () => {
    const store = openStore();
    await store.putBook(book(A));
    await expect(
      store.updateBook(A, () => {
        throw new Error('enrichment broke');
      }),
    ).rejects.toThrow('enrichment broke');
    await expect(
      store.updateConfig(A, () => {
        throw new Error('reader broke');
      }),
    ).rejects.toThrow('reader broke');
    expect(await store.getBook(A)).toEqual(book(A));
    expect(await store.getConfig(A)).toBeUndefined();
  });

  it('stamps the update time unless the patch sets it, and removes fields patched to undefined', async () => {
    const store = openStore(new IDBFactory(), () => 777);
    await store.putBook(book(A, { uploadedAt: 10 }));
    expect(await store.updateBook(A, { uploadedAt: undefined })).toEqual(book(A, { updatedAt: 777 }));
    expect(await store.updateBook(A, { updatedAt: 5, title: 'New' })).toEqual(book(A, { updatedAt: 5, title: 'New' }));
    expect(await store.updateBook(A, () => undefined)).toEqual(book(A, { updatedAt: 5, title: 'New' }));
  });

  it.each([
    ['a missing book', undefined],
    ['a tombstone', book(A, { deletedAt: 4, author: 'Old' })],
  ])(
    'treats %s as absent: a late patch writes nothing, a complete one starts a fresh record',
    async (_name, stored) => {
      const store = openStore();
      if (stored) await store.putBook(stored);
      expect(await store.updateBook(A, { description: 'late enrichment' })).toBeUndefined();
      expect(await store.getBook(A)).toBeUndefined();

      const created = await store.updateBook(A, { format: 'PDF', title: 'Synced', createdAt: 0 });
      expect(created).toEqual({ hash: A, format: 'PDF', title: 'Synced', createdAt: 0, updatedAt: 1_000 });
      expect(await store.listBooks()).toEqual([created]);
    },
  );

  it('revives a tombstone when a re-import stores the book again', async () => {
    const store = openStore();
    await store.putBook(book(A, { deletedAt: 4, author: 'Before' }));
    expect(await store.getBook(A)).toBeUndefined();
    await store.putBook(book(A, { createdAt: 20, updatedAt: 20 }));
    expect(await store.getBook(A)).toEqual(book(A, { createdAt: 20, updatedAt: 20 }));
  });
});

describe('book state records', () => {
  it('creates the record on first patch and keeps racing patches of reader and player', async () => {
    const factory = new IDBFactory();
    const reader = openStore(factory, () => 10);
    const player = openStore(factory, () => 20);
    await Promise.all([
      reader.updateConfig(A, { location: 'epubcfi(/6/4!/4/2)', progress: [3, 10] }),
      player.updateConfig(A, { lastMode: 'listen', companionHash: B }),
    ]);
    expect(await reader.getConfig(A)).toEqual({
      bookHash: A,
      updatedAt: 20,
      location: 'epubcfi(/6/4!/4/2)',
      progress: [3, 10],
      lastMode: 'listen',
      companionHash: B,
    });
    expect(await reader.updateConfig(A, { companionHash: undefined })).not.toHaveProperty('companionHash');
    expect((await reader.listConfigs()).map((c) => c.bookHash)).toEqual([A]);
  });

  it('drops damaged parts of a stored state record', async () => {
    const factory = new IDBFactory();
    await rawPut(factory, 'configs', {
      bookHash: A,
      updatedAt: 2,
      companionHash: A,
      lastMode: 'watch',
      audioPosition: { fileIndex: -3, offsetMs: 1.6, absoluteMs: 'x' },
      booknotes: [{ id: 'n1', type: 'bookmark', cfi: 'c' }, { id: 'n2', type: 'sticker' }, null],
    });
    expect(await openStore(factory).getConfig(A)).toEqual({
      bookHash: A,
      updatedAt: 2,
      audioPosition: { fileIndex: 0, offsetMs: 2, absoluteMs: 0, chapterIndex: 0, updatedAt: 0 },
      booknotes: [{ id: 'n1', type: 'bookmark', cfi: 'c' }],
    });
  });
});

describe('files and removal', () => {
  it('keeps book files, audio files and cached audio under their keys', async () => {
    const store = openStore();
    await store.putBookFile(A, new Blob(['book bytes']));
    await store.putAudioFile(A, 1, new Blob(['track 2']));
    await store.putCachedAudio(`audiocache:${A}:0`, new Blob(['c0']));
    await store.putCachedAudio(`audiocache:${A}:1`, new Blob(['c1']));
    await store.putCachedAudio(`audiocache:${B}:0`, new Blob(['other']));

    expect(await (await store.getBookFile(A))?.text()).toBe('book bytes');
    expect(await (await store.getAudioFile(A, 1))?.text()).toBe('track 2');
    expect(await store.getAudioFile(A, 0)).toBeUndefined();
    expect(await store.cachedAudioKeys(`audiocache:${A}:`)).toEqual([`audiocache:${A}:0`, `audiocache:${A}:1`]);

    await store.deleteCachedAudio(`audiocache:${A}:0`);
    expect(await store.cachedAudioKeys(`audiocache:${A}:`)).toEqual([`audiocache:${A}:1`]);
    await store.clearCachedAudio(`audiocache:${A}:`);
    expect(await store.cachedAudioKeys('audiocache:')).toEqual([`audiocache:${B}:0`]);
  });

  it('removes every record and file of one book and nothing of a book whose hash starts the same', async () => {
    const factory = new IDBFactory();
    const store = openStore(factory);
    for (const hash of [A, A2]) {
      await store.putBook(book(hash));
      await store.updateConfig(hash, { location: 'x' });
      await store.putBookFile(hash, new Blob(['f']));
      await store.putAudioFile(hash, 0, new Blob(['a0']));
      await store.putAudioFile(hash, 12, new Blob(['a12']));
      await store.putCachedAudio(`audiocache:${hash}:3`, new Blob(['c']));
      await store.putBookCover(hash, new Blob(['cover']));
    }
    await store.deleteBook(A);

    expect(await rawKeys(factory, 'books')).toEqual([A2]);
    expect(await rawKeys(factory, 'configs')).toEqual([A2]);
    expect(await rawKeys(factory, 'covers')).toEqual([A2]);
    expect((await rawKeys(factory, 'files')).sort()).toEqual(
      [A2, `audio:${A2}:0`, `audio:${A2}:12`, `audiocache:${A2}:3`].sort(),
    );
  });
});
