import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { testHash } from '../../../core/library/testing';
import { type SearchChunkRecord, type SearchIndexMeta, bookTermsOf } from '../../../core/librarySearch';
import {
  CHUNKS_BY_BOOK,
  CHUNKS_STORE,
  META_STORE,
  SEARCH_DB_NAME,
  SEARCH_UPGRADE_BLOCKED_MESSAGE,
  TERMS_STORE,
  createLibrarySearchStore,
} from './searchStore';

const BOOK_A = testHash(0xa);
const BOOK_B = testHash(0xb);

const meta = (bookHash: string, chunkCount: number): SearchIndexMeta => ({
  bookHash,
  status: chunkCount ? 'indexed' : 'empty',
  chunkCount,
  format: 'EPUB',
  indexedAt: 1_700_000_000_000,
});

const chunk = (bookHash: string, chunkId: string, body = `text of ${chunkId}`): SearchChunkRecord => ({
  key: `${bookHash}:${chunkId}`,
  bookHash,
  chunkId,
  text: body,
  body,
  cfi: `epubcfi(/6/4!/4/${chunkId.split(':')[1]}/1:0)`,
  sectionIndex: 0,
  page: 1,
});

const ids = (chunks: SearchChunkRecord[]) =>
  chunks.map((c) => `${c.bookHash === BOOK_A ? 'A' : 'B'} ${c.chunkId}`).sort();

async function putRaw(factory: IDBFactory, store: string, value: unknown): Promise<void> {
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const request = factory.open(SEARCH_DB_NAME);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction(store, 'readwrite');
    tx.objectStore(store).put(value);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}

describe('library search store', () => {
  it('replaces a book’s chunks and meta on save and leaves other books alone', async () => {
    const store = createLibrarySearchStore({ indexedDB: new IDBFactory() });
    await store.saveIndex(meta(BOOK_A, 3), [chunk(BOOK_A, '0:0:0'), chunk(BOOK_A, '0:1:0'), chunk(BOOK_A, '0:2:0')]);
    await store.saveIndex(meta(BOOK_B, 1), [chunk(BOOK_B, '0:0:0')]);
    await store.saveIndex(meta(BOOK_A, 1), [chunk(BOOK_A, '1:0:0')]);
    expect(ids(await store.allChunks())).toEqual(['A 1:0:0', 'B 0:0:0']);
    expect(await store.getMeta(BOOK_A)).toEqual(meta(BOOK_A, 1));
    expect((await store.allMeta()).map((m) => m.bookHash).sort()).toEqual([BOOK_A, BOOK_B].sort());
    // Token counts are made for the chunks saved without them, and replaced with them.
    const terms = new Map((await store.allTerms()).map((t) => [t.bookHash, t]));
    expect(terms.get(BOOK_A)).toEqual(bookTermsOf(BOOK_A, [chunk(BOOK_A, '1:0:0')]));
    expect(terms.get(BOOK_B)?.terms).toEqual(['0', 'of', 'text']);

    await store.deleteBook(BOOK_A);
    expect(ids(await store.allChunks())).toEqual(['B 0:0:0']);
    expect(await store.getMeta(BOOK_A)).toBeUndefined();
    expect((await store.allTerms()).map((t) => t.bookHash)).toEqual([BOOK_B]);

    await store.clear();
    expect(await store.allChunks()).toEqual([]);
    expect(await store.allMeta()).toEqual([]);
    expect(await store.allTerms()).toEqual([]);
    store.close();
  });

  it('keeps the old index when a save fails part way, and refuses chunks of another book', async () => {
    const store = createLibrarySearchStore({ indexedDB: new IDBFactory() });
    await store.saveIndex(meta(BOOK_A, 1), [chunk(BOOK_A, '0:0:0')]);
    const keyless = { ...chunk(BOOK_A, '0:5:0'), key: undefined } as unknown as SearchChunkRecord;
    await expect(store.saveIndex(meta(BOOK_A, 2), [chunk(BOOK_A, '0:4:0'), keyless])).rejects.toThrow();
    await expect(store.saveIndex(meta(BOOK_A, 1), [chunk(BOOK_B, '0:0:0')])).rejects.toThrow(/does not belong/);
    await expect(store.saveIndex(meta(BOOK_A, 1), [], bookTermsOf(BOOK_B, []))).rejects.toThrow(/do not belong/);
    expect(ids(await store.allChunks())).toEqual(['A 0:0:0']);
    expect(await store.getMeta(BOOK_A)).toEqual(meta(BOOK_A, 1));
  });

  it('passes every record it reads through the resolvers', async () => {
    const factory = new IDBFactory();
    const store = createLibrarySearchStore({ indexedDB: factory });
    await store.saveIndex(meta(BOOK_A, 1), [chunk(BOOK_A, '0:0:0')]);
    await putRaw(factory, CHUNKS_STORE, { key: `${BOOK_A}:x`, bookHash: BOOK_A, chunkId: 'y', body: 'stray' });
    await putRaw(factory, CHUNKS_STORE, { ...chunk(BOOK_B, '0:0:0'), cfi: '<b>not</b>', page: -4 });
    await putRaw(factory, META_STORE, { bookHash: BOOK_B, status: 'indexed', chunkCount: 'many', format: 'EXE' });
    await putRaw(factory, META_STORE, { bookHash: 'not-a-hash', status: 'indexed' });
    await putRaw(factory, TERMS_STORE, { bookHash: BOOK_B, chunkIds: ['0:0:0'], terms: 'x' });
    const chunks = await store.allChunks();
    expect(ids(chunks)).toEqual(['A 0:0:0', 'B 0:0:0']);
    expect(chunks.find((c) => c.bookHash === BOOK_B)).toMatchObject({ cfi: null, page: 1 });
    expect(await store.getMeta(BOOK_B)).toEqual({
      bookHash: BOOK_B,
      status: 'indexed',
      chunkCount: 0,
      format: 'EPUB',
      indexedAt: 0,
    });
    expect(await store.allMeta()).toHaveLength(2);
    expect((await store.allTerms()).map((t) => t.bookHash)).toEqual([BOOK_A]);
  });

  it('empties an index written before token counts were stored, so that every book is indexed again', async () => {
    const factory = new IDBFactory();
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const request = factory.open(SEARCH_DB_NAME, 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore(META_STORE, { keyPath: 'bookHash' });
        request.result.createObjectStore(CHUNKS_STORE, { keyPath: 'key' }).createIndex(CHUNKS_BY_BOOK, 'bookHash');
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    db.close();
    await putRaw(factory, META_STORE, meta(BOOK_A, 1));
    await putRaw(factory, CHUNKS_STORE, chunk(BOOK_A, '0:0:0'));
    const store = createLibrarySearchStore({ indexedDB: factory });
    expect(await store.allMeta()).toEqual([]);
    expect(await store.allChunks()).toEqual([]);
    await store.saveIndex(meta(BOOK_A, 1), [chunk(BOOK_A, '0:0:0')]);
    expect(await store.allTerms()).toHaveLength(1);
    store.close();
  });

  it('fails a blocked upgrade with its message and opens afresh on the next call', async () => {
    const real = new IDBFactory();
    let opens = 0;
    // The first open is held up by another window's older connection.
    const factory = {
      open(name: string, version?: number) {
        opens++;
        if (opens > 1) return real.open(name, version);
        const request = {} as IDBOpenDBRequest;
        queueMicrotask(() => request.onblocked?.(new Event('blocked') as IDBVersionChangeEvent));
        return request;
      },
    } as IDBFactory;
    const store = createLibrarySearchStore({ indexedDB: factory });
    await expect(store.allMeta()).rejects.toThrow(SEARCH_UPGRADE_BLOCKED_MESSAGE);
    await expect(store.allMeta()).resolves.toEqual([]);
    expect(opens).toBe(2);
  });
});
