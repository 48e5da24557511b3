// A query over every indexed book: ranked chunks, kept only where they hold
// every quoted phrase, grouped by book with a cap on the hits each keeps.

import { bm25Scores, bm25Tokens, buildBm25Index, compareScored, type Bm25Index } from './bm25';
import { compareCfi } from './compareCfi';
import {
  chunkMatchesPhrases,
  ftsRankingText,
  ftsSnippet,
  isEmptyFtsQuery,
  parseFtsQuery,
  snippetNeedle,
} from './query';
import type { FtsSnippet } from './query';
import type { SearchChunkRecord } from './records';

/** Books of many languages share one index, so tokens come from the language-neutral segmenter. */
export const LIBRARY_SEARCH_LANG = 'und';
export const MAX_HITS_PER_BOOK = 500;

export type LibrarySearchSort = 'relevance' | 'reading';

export interface LibrarySearchIndex {
  bm25: Bm25Index;
  /** The chunks in the index's document order. */
  chunks: readonly SearchChunkRecord[];
  /** Each document's book, as an index into `books`. */
  bookOf: Int32Array;
  books: readonly string[];
}

export interface SearchHit {
  key: string;
  bookHash: string;
  cfi: string | null;
  sectionIndex: number;
  chapterTitle?: string;
  page: number;
  score: number;
  /** The chunk alone, for the excerpt. */
  body: string;
}

export interface BookHits {
  bookHash: string;
  /** Every matching chunk, also those beyond the kept hits. */
  hitCount: number;
  bestScore: number;
  hits: SearchHit[];
}

export interface LibrarySearchResult {
  /** What excerpts centre on; empty for a query that finds nothing. */
  needle: string;
  books: BookHits[];
}

export interface LibrarySearchOptions {
  /** Only these books; every book when absent or empty. */
  scope?: ReadonlySet<string> | null;
  sort?: LibrarySearchSort;
}

export function buildLibrarySearchIndex(records: readonly SearchChunkRecord[]): LibrarySearchIndex {
  const byKey = new Map<string, SearchChunkRecord>();
  for (const chunk of records) byKey.set(chunk.key, chunk);
  const chunks = [...byKey.values()];
  const books: string[] = [];
  const bookSlots = new Map<string, number>();
  const bookOf = new Int32Array(chunks.length);
  chunks.forEach((chunk, doc) => {
    let slot = bookSlots.get(chunk.bookHash);
    if (slot === undefined) {
      slot = books.push(chunk.bookHash) - 1;
      bookSlots.set(chunk.bookHash, slot);
    }
    bookOf[doc] = slot;
  });
  const bm25 = buildBm25Index(
    chunks.map((chunk) => ({ id: chunk.key, text: chunk.text })),
    LIBRARY_SEARCH_LANG,
  );
  return { bm25, chunks, bookOf, books };
}

/** Section, then estimated page, then position in the text. */
export function compareReadingOrder(a: SearchHit, b: SearchHit): number {
  return a.sectionIndex - b.sectionIndex || a.page - b.page || compareCfi(a.cfi, b.cfi);
}

export function searchLibrary(
  index: LibrarySearchIndex,
  queryText: string,
  options: LibrarySearchOptions = {},
): LibrarySearchResult {
  const query = parseFtsQuery(queryText);
  if (isEmptyFtsQuery(query)) return { needle: '', books: [] };
  const result = bm25Scores(index.bm25, ftsRankingText(query), LIBRARY_SEARCH_LANG);
  const { docs, scores } = result;
  const scope = options.scope && options.scope.size > 0 ? options.scope : null;
  const inScope = index.books.map((book) => !scope || scope.has(book));
  const phraseWords = phraseWordCounts(index, query.phrases);

  // Matches are bucketed by book rather than sorted library-wide: a common
  // word matches most chunks, and only 500 a book are kept. Everything below
  // works on positions into the scored arrays.
  const perBook = new Int32Array(index.books.length);
  const matched: number[] = [];
  for (let i = 0; i < docs.length; i++) {
    const doc = docs[i] as number;
    const book = index.bookOf[doc] as number;
    if (!inScope[book]) continue;
    if (phraseWords) {
      if (phraseWords.counts[doc] !== phraseWords.needed) continue;
      if (!chunkMatchesPhrases((index.chunks[doc] as SearchChunkRecord).text, query.phrases)) continue;
    }
    perBook[book] = (perBook[book] as number) + 1;
    matched.push(i);
  }
  const start = new Int32Array(index.books.length + 1);
  for (let book = 0; book < index.books.length; book++) {
    start[book + 1] = (start[book] as number) + (perBook[book] as number);
  }
  const fill = start.slice(0, -1);
  const grouped = new Int32Array(matched.length);
  for (const i of matched) {
    const book = index.bookOf[docs[i] as number] as number;
    grouped[fill[book] as number] = i;
    fill[book] = (fill[book] as number) + 1;
  }

  const ranked = compareScored(index.bm25, result);
  const groups: { best: number; hits: BookHits }[] = [];
  for (let book = 0; book < index.books.length; book++) {
    const count = perBook[book] as number;
    if (count === 0) continue;
    const kept = topPositions(grouped.subarray(start[book], start[book + 1]), scores, ranked);
    const best = kept[0] as number;
    const hits: SearchHit[] = [];
    for (const i of kept) hits.push(toHit(index.chunks[docs[i] as number] as SearchChunkRecord, scores[i] as number));
    groups.push({
      best,
      hits: { bookHash: index.books[book] as string, hitCount: count, bestScore: scores[best] as number, hits },
    });
  }
  // Books in the order of their best hits.
  const books = groups.sort((a, b) => ranked(a.best, b.best)).map((group) => group.hits);
  if (options.sort === 'reading') for (const book of books) book.hits.sort(compareReadingOrder);
  return { needle: snippetNeedle(query), books };
}

/** The best `MAX_HITS_PER_BOOK` of one book's positions, best first. */
function topPositions(
  positions: Int32Array,
  scores: Float64Array,
  ranked: (a: number, b: number) => number,
): Int32Array {
  let candidates = positions;
  if (positions.length > MAX_HITS_PER_BOOK) {
    // Only scores at or above the cap's place need the full comparison.
    const values = new Float64Array(positions.length);
    for (let k = 0; k < positions.length; k++) values[k] = scores[positions[k] as number] as number;
    values.sort();
    const threshold = values[values.length - MAX_HITS_PER_BOOK] as number;
    candidates = positions.filter((i) => (scores[i] as number) >= threshold);
  } else {
    candidates = positions.slice();
  }
  return candidates.sort(ranked).subarray(0, MAX_HITS_PER_BOOK);
}

/**
 * For each document, how many distinct words of the phrases it holds, read
 * off the postings: only documents holding all of them are scanned for the
 * phrases, so a phrase of common words does not scan the whole library.
 * Null when there are no phrases.
 */
function phraseWordCounts(
  index: LibrarySearchIndex,
  phrases: readonly string[],
): { counts: Uint32Array; needed: number } | null {
  if (phrases.length === 0) return null;
  const words = new Set(phrases.flatMap((phrase) => bm25Tokens(phrase, LIBRARY_SEARCH_LANG)));
  const counts = new Uint32Array(index.chunks.length);
  for (const word of words) {
    for (const doc of index.bm25.postings.get(word)?.docs ?? []) counts[doc] = (counts[doc] as number) + 1;
  }
  return { counts, needed: words.size };
}

function toHit(chunk: SearchChunkRecord, score: number): SearchHit {
  const hit: SearchHit = {
    key: chunk.key,
    bookHash: chunk.bookHash,
    cfi: chunk.cfi,
    sectionIndex: chunk.sectionIndex,
    page: chunk.page,
    score,
    body: chunk.body,
  };
  if (chunk.chapterTitle) hit.chapterTitle = chunk.chapterTitle;
  return hit;
}

/** The excerpt of a hit around the query's needle; null when the needle is not in its chunk. */
export const hitExcerpt = (hit: SearchHit, needle: string): FtsSnippet | null => ftsSnippet(hit.body, needle);
