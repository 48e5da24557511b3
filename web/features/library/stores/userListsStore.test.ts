import { describe, expect, it } from 'vitest';
import { testHash } from '../../../core/library/testing';
import {
  COLLECTIONS_STORAGE_KEY,
  createUserListsStore,
  RATINGS_STORAGE_KEY,
  REVIEWS_STORAGE_KEY,
} from './userListsStore';

const A = testHash(1);
const B = testHash(2);

/** A Web Storage over a map; `broken` makes every call throw, as a denied storage does. */
function memoryStorage(entries: Record<string, string> = {}, broken = false): Storage {
  const map = new Map(Object.entries(entries));
  const check = () => {
    if (broken) throw new DOMException('denied', 'SecurityError');
  };
  return {
    get length() {
      return map.size;
    },
    key: (index) => [...map.keys()][index] ?? null,
    getItem: (key) => {
      check();
      return map.get(key) ?? null;
    },
    setItem: (key, value) => {
      check();
      map.set(key, value);
    },
    removeItem: (key) => void map.delete(key),
    clear: () => map.clear(),
  };
}

function openLists(storage = memoryStorage()) {
  let id = 0;
  return {
    storage,
    lists: createUserListsStore({ storage: () => storage, now: () => 42, randomUUID: () => `id-${++id}` }),
  };
}

describe('collections', () => {
  it('creates, renames, fills and deletes, writing every change through', () => {
    const { storage, lists } = openLists();
    expect(lists.createCollection('  ')).toEqual([]);
    lists.createCollection('  To read ');
    lists.createCollection('Favourites');
    expect(lists.renameCollection('id-1', ' ')).toEqual(lists.loadCollections());
    lists.renameCollection('id-1', 'Next up');
    lists.toggleInCollection('id-1', A);
    lists.toggleInCollection('id-1', B);
    lists.toggleInCollection('id-2', A);
    lists.toggleInCollection('id-1', A);
    expect(lists.toggleInCollection('missing', A)).toHaveLength(2);
    expect(lists.loadCollections()).toEqual([
      { id: 'id-1', name: 'Next up', bookHashes: [B], createdAt: 42 },
      { id: 'id-2', name: 'Favourites', bookHashes: [A], createdAt: 42 },
    ]);
    lists.removeBookEverywhere(A);
    expect(lists.deleteCollection('id-1')).toEqual([{ id: 'id-2', name: 'Favourites', bookHashes: [], createdAt: 42 }]);
    expect(JSON.parse(storage.getItem(COLLECTIONS_STORAGE_KEY) ?? '')).toEqual(lists.loadCollections());
  });

  it('falls back to a time-and-random id where random UUIDs are missing', () => {
    const storage = memoryStorage();
    const lists = createUserListsStore({ storage: () => storage, now: () => 1234 });
    const original = globalThis.crypto.randomUUID;
    Object.defineProperty(globalThis.crypto, 'randomUUID', { value: undefined, configurable: true });
    try {
      expect(lists.createCollection('x')[0]?.id).toMatch(/^c1234\d{1,6}$/);
    } finally {
      Object.defineProperty(globalThis.crypto, 'randomUUID', { value: original, configurable: true });
    }
  });

  it('ignores stored entries that are not collections', () => {
    const stored = JSON.stringify([
      { id: 'ok', name: 'Kept', bookHashes: [A, 'not-a-hash', A], createdAt: 'yesterday', extra: 1 },
      { id: 7, name: 'numeric id', bookHashes: [] },
      { id: 'no-list', name: 'x' },
      null,
    ]);
    const { lists } = openLists(memoryStorage({ [COLLECTIONS_STORAGE_KEY]: stored }));
    expect(lists.loadCollections()).toEqual([{ id: 'ok', name: 'Kept', bookHashes: [A], createdAt: 0 }]);
  });
});

describe('ratings and reviews', () => {
  it.each([
    [4, 4],
    [4.6, 5],
    [0, 0],
    [6, 0],
    [Number.NaN, 0],
  ])('a rating of %s reads back as %s', (value, read) => {
    const { lists } = openLists();
    lists.setRating(A, 3);
    lists.setRating(A, value);
    expect(lists.getRating(A)).toBe(read);
  });

  it('trims reviews and removes empty ones', () => {
    const { storage, lists } = openLists();
    lists.setReview(A, '  Loved it. ');
    lists.setReview(B, 'Meh');
    expect(lists.getReview(A)).toBe('Loved it.');
    lists.setReview(B, '   ');
    expect(lists.getReview(B)).toBe('');
    expect(JSON.parse(storage.getItem(REVIEWS_STORAGE_KEY) ?? '')).toEqual({ [A]: 'Loved it.' });
  });

  it('keeps only valid entries when reading or replacing', () => {
    const stored = JSON.stringify({ [A]: 5, [B]: 9, other: 3, [testHash(3)]: '4' });
    const { lists } = openLists(memoryStorage({ [RATINGS_STORAGE_KEY]: stored, [REVIEWS_STORAGE_KEY]: '{"bad json' }));
    expect(lists.loadRatings()).toEqual({ [A]: 5 });
    expect(lists.loadReviews()).toEqual({});
    expect(lists.replaceAllRatings({ [B]: 2.2, [A]: 0 })).toEqual({ [B]: 2 });
    expect(lists.replaceAllReviews({ [A]: 'ok', [B]: 5 as unknown as string })).toEqual({ [A]: 'ok' });
  });
});

it('a storage that throws reads as empty and loses writes quietly', () => {
  const { lists } = openLists(memoryStorage({}, true));
  expect(lists.createCollection('x')).toHaveLength(1);
  expect(lists.loadCollections()).toEqual([]);
  expect(lists.setRating(A, 3)).toEqual({ [A]: 3 });
  expect(lists.getRating(A)).toBe(0);
  expect(lists.getReview(A)).toBe('');
});
