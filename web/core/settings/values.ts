// Small coercions shared by every field of the settings record. Stored and
// received values are untrusted: each helper either returns a valid value or
// tells the caller to use the default.

export type PlainObject = Record<string, unknown>;

/** An object literal or a null-prototype object; arrays, dates and class instances are not. */
export function isPlainObject(value: unknown): value is PlainObject {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const proto: unknown = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

// Keys that would reach or replace a prototype when copied into an object.
const UNSAFE_KEYS = new Set(['__proto__', 'constructor', 'prototype']);

/** Most entries a stored key/value map may hold; the rest are dropped. */
export const MAX_MAP_ENTRIES = 500;

/** The own entries of a map-like object that are safe to copy, at most `MAX_MAP_ENTRIES`. */
export function safeEntries(value: PlainObject): [string, unknown][] {
  return Object.entries(value)
    .filter(([key]) => !UNSAFE_KEYS.has(key))
    .slice(0, MAX_MAP_ENTRIES);
}

/** Builds a string map from the entries that pass `accept`. */
export function coerceStringMap<V>(
  value: unknown,
  accept: (key: string, entry: unknown) => entry is V,
): Record<string, V> {
  const result: Record<string, V> = {};
  if (!isPlainObject(value)) return result;
  for (const [key, entry] of safeEntries(value)) {
    if (accept(key, entry)) result[key] = entry;
  }
  return result;
}

export function coerceBoolean(value: unknown, fallback: boolean): boolean {
  return typeof value === 'boolean' ? value : fallback;
}

export function coerceMember<T extends string>(list: readonly T[], value: unknown, fallback: T): T {
  return isMember(list, value) ? value : fallback;
}

export function isMember<T extends string>(list: readonly T[], value: unknown): value is T {
  return typeof value === 'string' && (list as readonly string[]).includes(value);
}

/**
 * A finite number from a number or a non-empty numeric string; anything else
 * (null, "", arrays, booleans, objects) is `undefined`, so the caller takes its
 * default instead of the 0 that `Number()` would give.
 */
export function toFiniteNumber(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined;
  if (typeof value !== 'string' || value.trim() === '') return undefined;
  const parsed = Number(value);
  return Number.isFinite(parsed) ? parsed : undefined;
}

export function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

/** A list of distinct non-empty strings, in first-seen order. */
export function coerceDistinctStrings(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return [...new Set(value.filter((entry): entry is string => typeof entry === 'string' && entry !== ''))];
}
