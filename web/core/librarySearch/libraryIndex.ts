// The search page's in-memory index over every stored chunk, rebuilt on each
// visit from the token counts stored per book. Books keep their own postings;
// a query adds up document frequencies across them.

import { bm25LengthNorm } from './bm25';
import { type BookTerms, bookTermsOf } from './bookTerms';
import { MAX_CHUNKS_PER_BOOK, type SearchChunkRecord } from './records';

/** One book's part of the index: its documents are `start` to `end` (exclusive) of the whole. */
export interface IndexedBook {
  bookHash: string;
  start: number;
  end: number;
  /** Distinct tokens in text order, found by halving. */
  terms: readonly string[];
  termStarts: Uint32Array;
  /** Positions within the book. */
  docs: Uint16Array;
  counts: Uint16Array;
}

export interface LibrarySearchIndex {
  /**
   * Every chunk, ordered by key: books by hash, each book's chunks by id.
   * A document's number is therefore also its place in key order, which is
   * how equal scores are ordered.
   */
  chunks: readonly SearchChunkRecord[];
  books: readonly IndexedBook[];
  /** Each document's book, as an index into `books`. */
  bookOf: Uint32Array;
  /** The length part of each document's score, computed once per visit. */
  lengthNorms: Float64Array;
}

const compareText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

function sortedById(chunks: SearchChunkRecord[]): SearchChunkRecord[] {
  for (let i = 1; i < chunks.length; i++) {
    if ((chunks[i - 1] as SearchChunkRecord).chunkId >= (chunks[i] as SearchChunkRecord).chunkId) {
      // The store hands chunks back in key order; anything else is sorted here.
      return chunks.sort((a, b) => compareText(a.chunkId, b.chunkId));
    }
  }
  return chunks;
}

/** The stored counts when they describe exactly these chunks, else counts made from the chunks' text. */
function termsFor(bookHash: string, chunks: readonly SearchChunkRecord[], stored: BookTerms | undefined): BookTerms {
  if (stored && stored.chunkIds.length === chunks.length) {
    let same = true;
    for (let i = 0; i < chunks.length && same; i++)
      same = stored.chunkIds[i] === (chunks[i] as SearchChunkRecord).chunkId;
    if (same) return stored;
  }
  return bookTermsOf(bookHash, chunks);
}

/**
 * Builds the index from the stored chunks and, where stored, their books'
 * token counts. A book whose counts are missing or do not match its chunks
 * is counted from its text instead, which is slow but ranks the same.
 */
export function buildLibrarySearchIndex(
  records: readonly SearchChunkRecord[],
  storedTerms: readonly BookTerms[] = [],
): LibrarySearchIndex {
  const byBook = new Map<string, Map<string, SearchChunkRecord>>();
  for (const chunk of records) {
    let book = byBook.get(chunk.bookHash);
    if (!book) {
      book = new Map();
      byBook.set(chunk.bookHash, book);
    }
    book.set(chunk.chunkId, chunk);
  }
  const termsByBook = new Map(storedTerms.map((terms) => [terms.bookHash, terms]));
  const chunks: SearchChunkRecord[] = [];
  const books: IndexedBook[] = [];
  const lengths: number[] = [];
  for (const bookHash of [...byBook.keys()].sort(compareText)) {
    const own = sortedById([...(byBook.get(bookHash) as Map<string, SearchChunkRecord>).values()]).slice(
      0,
      MAX_CHUNKS_PER_BOOK,
    );
    const terms = termsFor(bookHash, own, termsByBook.get(bookHash));
    const start = chunks.length;
    for (const chunk of own) chunks.push(chunk);
    for (const length of terms.lengths) lengths.push(length);
    books.push({
      bookHash,
      start,
      end: chunks.length,
      terms: terms.terms,
      termStarts: terms.termStarts,
      docs: terms.docs,
      counts: terms.counts,
    });
  }
  let total = 0;
  for (const length of lengths) total += length;
  const average = lengths.length > 0 ? total / lengths.length : 0;
  const lengthNorms = Float64Array.from(lengths, (length) => bm25LengthNorm(length, average));
  const bookOf = new Uint32Array(chunks.length);
  books.forEach((book, b) => {
    bookOf.fill(b, book.start, book.end);
  });
  return { chunks, books, bookOf, lengthNorms };
}

/** Where `token` sits among the book's tokens, or -1. */
export function findTerm(book: IndexedBook, token: string): number {
  let low = 0;
  let high = book.terms.length - 1;
  while (low <= high) {
    const middle = (low + high) >>> 1;
    const term = book.terms[middle] as string;
    if (term === token) return middle;
    if (term < token) low = middle + 1;
    else high = middle - 1;
  }
  return -1;
}
