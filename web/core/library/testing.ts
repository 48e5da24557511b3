// Fixture builders for tests of library records.
import type { BookRecord } from './records';

let counter = 0;

/** A distinct valid book hash for each call, or the one made from `seed`. */
export function testHash(seed?: number): string {
  const n = seed ?? ++counter;
  return n.toString(16).padStart(64, '0');
}

export function testBook(fields: Partial<BookRecord> = {}): BookRecord {
  return { hash: testHash(), format: 'EPUB', title: 'Untitled', createdAt: 0, updatedAt: 0, ...fields };
}
