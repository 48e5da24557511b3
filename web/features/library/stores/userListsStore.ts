// Collections, ratings and reviews in Web Storage. Each change rewrites the
// whole entry; a storage that cannot be read reads as empty, and a write that
// fails (quota, private mode) is ignored, as these lists are small comforts,
// not records the library depends on.
import {
  type Collection,
  coerceRating,
  isBookHash,
  MAX_NAME_CHARS,
  MAX_REVIEW_CHARS,
  resolveCollections,
  resolveRatings,
  resolveReviews,
} from '../../../core/library';

export const COLLECTIONS_STORAGE_KEY = 'ovra.collections.v1';
export const RATINGS_STORAGE_KEY = 'ovra.ratings.v1';
export const REVIEWS_STORAGE_KEY = 'ovra.reviews.v1';

export interface UserListsStore {
  loadCollections(): Collection[];
  createCollection(name: string): Collection[];
  renameCollection(id: string, name: string): Collection[];
  deleteCollection(id: string): Collection[];
  /** Adds the book at the end, or removes it when it is there. */
  toggleInCollection(id: string, hash: string): Collection[];
  removeBookEverywhere(hash: string): Collection[];
  /** Replaces every collection, as sync does with what it received. */
  replaceAllCollections(list: readonly Collection[]): Collection[];

  /** 0 when the book has no rating. */
  getRating(hash: string): number;
  /** A value outside 1–5 removes the rating. */
  setRating(hash: string, value: number): Record<string, number>;
  loadRatings(): Record<string, number>;
  replaceAllRatings(ratings: Record<string, number>): Record<string, number>;

  /** The empty string when the book has no review. */
  getReview(hash: string): string;
  /** The text is trimmed; an empty one removes the review. */
  setReview(hash: string, text: string): Record<string, string>;
  loadReviews(): Record<string, string>;
  replaceAllReviews(reviews: Record<string, string>): Record<string, string>;
}

export interface UserListsStoreOptions {
  /** The Web Storage to use; a function because merely touching `localStorage` may throw. */
  storage: () => Storage | undefined;
  now?: () => number;
  randomUUID?: () => string;
}

export function createUserListsStore(options: UserListsStoreOptions): UserListsStore {
  const now = options.now ?? Date.now;

  function read(key: string): string | null {
    try {
      return options.storage()?.getItem(key) ?? null;
    } catch {
      return null;
    }
  }

  function write(key: string, value: unknown): void {
    try {
      options.storage()?.setItem(key, JSON.stringify(value));
    } catch {
      // Ignored: see the top of this file.
    }
  }

  function newId(): string {
    const randomUUID = options.randomUUID ?? globalThis.crypto?.randomUUID?.bind(globalThis.crypto);
    if (randomUUID) return randomUUID();
    return `c${now()}${Math.floor(Math.random() * 1_000_000)}`;
  }

  const loadCollections = () => resolveCollections(read(COLLECTIONS_STORAGE_KEY));

  function saveCollections(list: Collection[]): Collection[] {
    write(COLLECTIONS_STORAGE_KEY, list);
    return list;
  }

  function changeCollection(id: string, change: (collection: Collection) => Collection): Collection[] {
    const list = loadCollections();
    if (!list.some((collection) => collection.id === id)) return list;
    return saveCollections(list.map((collection) => (collection.id === id ? change(collection) : collection)));
  }

  const loadRatings = () => resolveRatings(read(RATINGS_STORAGE_KEY));
  const loadReviews = () => resolveReviews(read(REVIEWS_STORAGE_KEY));

  return {
    loadCollections,

    createCollection(name) {
      const trimmed = name.trim().slice(0, MAX_NAME_CHARS);
      const list = loadCollections();
      if (trimmed === '') return list;
      return saveCollections([...list, { id: newId(), name: trimmed, bookHashes: [], createdAt: now() }]);
    },

    renameCollection(id, name) {
      const trimmed = name.trim().slice(0, MAX_NAME_CHARS);
      if (trimmed === '') return loadCollections();
      return changeCollection(id, (collection) => ({ ...collection, name: trimmed }));
    },

    deleteCollection(id) {
      return saveCollections(loadCollections().filter((collection) => collection.id !== id));
    },

    toggleInCollection(id, hash) {
      if (!isBookHash(hash)) return loadCollections();
      return changeCollection(id, (collection) => ({
        ...collection,
        bookHashes: collection.bookHashes.includes(hash)
          ? collection.bookHashes.filter((entry) => entry !== hash)
          : [...collection.bookHashes, hash],
      }));
    },

    removeBookEverywhere(hash) {
      const list = loadCollections();
      if (!list.some((collection) => collection.bookHashes.includes(hash))) return list;
      return saveCollections(
        list.map((collection) => ({
          ...collection,
          bookHashes: collection.bookHashes.filter((entry) => entry !== hash),
        })),
      );
    },

    replaceAllCollections(list) {
      return saveCollections(resolveCollections(JSON.stringify(list)));
    },

    getRating(hash) {
      return loadRatings()[hash] ?? 0;
    },

    setRating(hash, value) {
      const ratings = loadRatings();
      const stars = Number.isFinite(value) && value >= 1 && value <= 5 ? coerceRating(value) : undefined;
      if (stars === undefined) delete ratings[hash];
      else if (isBookHash(hash)) ratings[hash] = stars;
      write(RATINGS_STORAGE_KEY, ratings);
      return ratings;
    },

    loadRatings,

    replaceAllRatings(ratings) {
      const resolved = resolveRatings(JSON.stringify(ratings));
      write(RATINGS_STORAGE_KEY, resolved);
      return resolved;
    },

    getReview(hash) {
      return loadReviews()[hash] ?? '';
    },

    setReview(hash, text) {
      const reviews = loadReviews();
      const trimmed = text.trim().slice(0, MAX_REVIEW_CHARS);
      if (trimmed === '') delete reviews[hash];
      else if (isBookHash(hash)) reviews[hash] = trimmed;
      write(REVIEWS_STORAGE_KEY, reviews);
      return reviews;
    },

    loadReviews,

    replaceAllReviews(reviews) {
      const resolved = resolveReviews(JSON.stringify(reviews));
      write(REVIEWS_STORAGE_KEY, resolved);
      return resolved;
    },
  };
}

let pageLists: UserListsStore | undefined;

/** The lists of this page, in its local storage. */
export function getUserListsStore(): UserListsStore {
  pageLists ??= createUserListsStore({ storage: () => globalThis.localStorage });
  return pageLists;
}
