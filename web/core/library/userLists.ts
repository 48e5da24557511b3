// The user's own lists about books: collections, ratings and reviews. They are
// kept as JSON in Web Storage and come back through these resolving functions.
import { isPlainObject } from '../settings/values';
import { isBookHash } from './records';

export interface Collection {
  id: string;
  name: string;
  bookHashes: string[];
  createdAt: number;
}

/** More than anyone curates; bounds what a damaged or hostile entry can cost. */
export const MAX_COLLECTIONS = 1_000;
export const MAX_COLLECTION_BOOKS = 20_000;
export const MAX_RATED_BOOKS = 100_000;
export const MAX_NAME_CHARS = 500;
export const MAX_REVIEW_CHARS = 100_000;

function parse(raw: string | null): unknown {
  if (raw === null) return undefined;
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

/** Entries need a string id, a string name and a list of hashes; others are ignored. */
export function resolveCollections(raw: string | null): Collection[] {
  const value = parse(raw);
  if (!Array.isArray(value)) return [];
  const result: Collection[] = [];
  for (const entry of value.slice(0, MAX_COLLECTIONS)) {
    if (!isPlainObject(entry) || typeof entry.id !== 'string' || typeof entry.name !== 'string') continue;
    if (!Array.isArray(entry.bookHashes)) continue;
    const createdAt = entry.createdAt;
    result.push({
      id: entry.id,
      name: entry.name.slice(0, MAX_NAME_CHARS),
      bookHashes: [...new Set(entry.bookHashes.filter(isBookHash))].slice(0, MAX_COLLECTION_BOOKS),
      createdAt: typeof createdAt === 'number' && Number.isFinite(createdAt) ? createdAt : 0,
    });
  }
  return result;
}

function resolveHashMap<V>(raw: string | null, accept: (value: unknown) => V | undefined): Record<string, V> {
  const value = parse(raw);
  const result: Record<string, V> = {};
  if (!isPlainObject(value)) return result;
  let kept = 0;
  for (const [hash, entry] of Object.entries(value)) {
    if (kept >= MAX_RATED_BOOKS) break;
    const accepted = isBookHash(hash) ? accept(entry) : undefined;
    if (accepted === undefined) continue;
    result[hash] = accepted;
    kept += 1;
  }
  return result;
}

/** A rating is a whole number of stars from 1 to 5; anything else is no rating. */
export function coerceRating(value: unknown): number | undefined {
  if (typeof value !== 'number' || !Number.isFinite(value)) return undefined;
  const stars = Math.round(value);
  return stars >= 1 && stars <= 5 ? stars : undefined;
}

export function resolveRatings(raw: string | null): Record<string, number> {
  return resolveHashMap(raw, coerceRating);
}

export function resolveReviews(raw: string | null): Record<string, string> {
  return resolveHashMap(raw, (value) => (typeof value === 'string' ? value.slice(0, MAX_REVIEW_CHARS) : undefined));
}
