// Picking books out of a list: one record per hash, and the books offered for
// reading side by side.
import type { BookRecord } from './records';

/**
 * One record per hash, in first-appearance order: the one read furthest, and
 * among equals the most recently updated (a later record wins a full tie).
 */
export function dedupeBooksByHash(books: readonly BookRecord[]): BookRecord[] {
  const kept = new Map<string, BookRecord>();
  for (const book of books) {
    const current = kept.get(book.hash);
    if (!current) {
      kept.set(book.hash, book);
      continue;
    }
    const read = book.progress?.[0] ?? 0;
    const keptRead = current.progress?.[0] ?? 0;
    if (read > keptRead || (read === keptRead && book.updatedAt >= current.updatedAt)) kept.set(book.hash, book);
  }
  return [...kept.values()];
}

export const PARALLEL_READ_CANDIDATE_LIMIT = 20;

// Fixed pages and audio have no flowing text to set beside another book.
const NOT_PARALLEL = new Set(['PDF', 'AUDIO']);

export function parallelReadCandidates(
  books: readonly BookRecord[],
  excludedHashes: Iterable<string>,
  limit = PARALLEL_READ_CANDIDATE_LIMIT,
): BookRecord[] {
  const excluded = new Set(excludedHashes);
  const result: BookRecord[] = [];
  for (const book of books) {
    if (result.length >= limit) break;
    if (excluded.has(book.hash) || NOT_PARALLEL.has(book.format)) continue;
    result.push(book);
  }
  return result;
}
