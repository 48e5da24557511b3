import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { testHash } from '../../../core/library/testing';
import { createWebLibraryStore } from '../stores/libraryStore';
import { pairBooks, unpairBook } from './pairing';

const [A, B, C, D] = [1, 2, 3, 4].map((n) => testHash(n)) as [string, string, string, string];

async function partners(store: ReturnType<typeof createWebLibraryStore>) {
  const configs = await store.listConfigs();
  return Object.fromEntries(
    configs.map((config) => [config.bookHash.slice(-1), config.companionHash?.slice(-1) ?? null]),
  );
}

function openStore() {
  return createWebLibraryStore({ indexedDB: new IDBFactory(), storage: { persist: async () => true } });
}

describe('pairing', () => {
  it('pairs both ways, creating state records and keeping what the reader stored', async () => {
    const store = openStore();
    await store.updateConfig(A, { location: 'cfi-a' });
    await pairBooks(store, A, B, 50);
    expect(await store.getConfig(A)).toEqual({ bookHash: A, updatedAt: 50, location: 'cfi-a', companionHash: B });
    expect(await store.getConfig(B)).toEqual({ bookHash: B, updatedAt: 50, companionHash: A });
  });

  it.each([
    ['B was paired with C: C is left alone', [[B, C]], { 1: '2', 2: '1', 3: null }],
    ['A was paired with C: C is left alone', [[A, C]], { 1: '2', 2: '1', 3: null }],
    [
      'both had partners: both are left alone',
      [
        [A, C],
        [B, D],
      ],
      { 1: '2', 2: '1', 3: null, 4: null },
    ],
    ['already paired: nothing else changes', [[A, B]], { 1: '2', 2: '1' }],
  ] as const)('%s', async (_name, before, expected) => {
    const store = openStore();
    for (const [x, y] of before) await pairBooks(store, x, y, 10);
    await pairBooks(store, A, B, 20);
    expect(await partners(store)).toEqual(expected);
  });

  it('refuses to pair a book with itself', async () => {
    await expect(pairBooks(openStore(), A, A)).rejects.toThrow('itself');
  });

  it('unpairs both sides but not a partner that has moved on, and creates no records', async () => {
    const store = openStore();
    await pairBooks(store, A, B, 10);
    await unpairBook(store, A, 30);
    expect(await partners(store)).toEqual({ 1: null, 2: null });
    expect((await store.getConfig(B))?.updatedAt).toBe(30);

    // C names A, but A has since been paired elsewhere: unpairing C leaves A's pairing.
    await pairBooks(store, A, B, 40);
    await store.updateConfig(C, { companionHash: A });
    await unpairBook(store, C, 50);
    expect(await partners(store)).toEqual({ 1: '2', 2: '1', 3: null });

    await unpairBook(store, D, 60);
    expect(await store.getConfig(D)).toBeUndefined();
  });
});
