// A query over every indexed book: ranked chunks, kept only where they hold
// every quoted phrase, grouped by book with a cap on the hits each keeps.
// Matches stay numbers in typed arrays until the page asks for the hits it
// shows: a common word matches nearly every chunk of the library.

import { bm25Idf, bm25TermScore, bm25Tokens } from './bm25';
import { LIBRARY_SEARCH_LANG } from './bookTerms';
import { compareCfi } from './compareCfi';
import { type IndexedBook, type LibrarySearchIndex, findTerm } from './libraryIndex';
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

export const MAX_HITS_PER_BOOK = 500;

export type LibrarySearchSort = 'relevance' | 'reading';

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
  /**
   * The kept hits as documents of the index, in no particular order:
   * `bookHitList` orders and makes records of only as many as are shown.
   */
  docs: Int32Array;
  /** Each kept hit's score, at the same position. */
  scores: Float64Array;
}

export interface LibrarySearchResult {
  /** What excerpts centre on; empty for a query that finds nothing. */
  needle: string;
  books: BookHits[];
  /** The searched index's chunks, which the documents of `books` point into. */
  chunks: readonly SearchChunkRecord[];
  /** How each book's hits are ordered. */
  sort: LibrarySearchSort;
}

export interface LibrarySearchOptions {
  /** Only these books; every book when absent or empty. */
  scope?: ReadonlySet<string> | null;
  sort?: LibrarySearchSort;
}

/** Section, then estimated page, then position in the text. */
export function compareReadingOrder(a: ReadingPlace, b: ReadingPlace): number {
  return a.sectionIndex - b.sectionIndex || a.page - b.page || compareCfi(a.cfi, b.cfi);
}

type ReadingPlace = Pick<SearchHit, 'sectionIndex' | 'page' | 'cfi'>;

/** Arrays as long as the index, reused from query to query and left zeroed after each. */
interface Scratch {
  scores: Float64Array;
  phraseWords: Uint32Array;
  touched: Int32Array;
}

const scratches = new WeakMap<LibrarySearchIndex, Scratch>();

function scratchFor(index: LibrarySearchIndex): Scratch {
  let scratch = scratches.get(index);
  if (!scratch) {
    const n = index.chunks.length;
    scratch = { scores: new Float64Array(n), phraseWords: new Uint32Array(n), touched: new Int32Array(n) };
    scratches.set(index, scratch);
  }
  return scratch;
}

/** Each token's place among each book's tokens (token-major), and each token's weight across the library. */
function locateTokens(
  index: LibrarySearchIndex,
  tokens: readonly string[],
): { places: Int32Array; idfs: Float64Array } {
  const { books } = index;
  const places = new Int32Array(tokens.length * books.length);
  const idfs = new Float64Array(tokens.length);
  tokens.forEach((token, k) => {
    let df = 0;
    books.forEach((book, b) => {
      const place = findTerm(book, token);
      places[k * books.length + b] = place;
      if (place >= 0) df += (book.termStarts[place + 1] as number) - (book.termStarts[place] as number);
    });
    idfs[k] = bm25Idf(index.chunks.length, df);
  });
  return { places, idfs };
}

/**
 * Adds `delta` to `into[doc]` for each phrase word a document of book `b`
 * holds; the same call with the opposite delta undoes it.
 */
function countPhraseWords(
  book: IndexedBook,
  b: number,
  bookCount: number,
  places: Int32Array,
  wordCount: number,
  into: Uint32Array,
  delta: number,
): void {
  for (let k = 0; k < wordCount; k++) {
    const place = places[k * bookCount + b] as number;
    if (place < 0) continue;
    for (let i = book.termStarts[place] as number; i < (book.termStarts[place + 1] as number); i++) {
      const doc = book.start + (book.docs[i] as number);
      into[doc] = (into[doc] as number) + delta;
    }
  }
}

export function searchLibrary(
  index: LibrarySearchIndex,
  queryText: string,
  options: LibrarySearchOptions = {},
): LibrarySearchResult {
  const query = parseFtsQuery(queryText);
  const sort = options.sort ?? 'relevance';
  if (isEmptyFtsQuery(query)) return { needle: '', books: [], chunks: index.chunks, sort };
  const needle = snippetNeedle(query);
  if (index.chunks.length === 0) return { needle, books: [], chunks: index.chunks, sort };
  const tokens = [...new Set(bm25Tokens(ftsRankingText(query), LIBRARY_SEARCH_LANG))];
  const { places, idfs } = locateTokens(index, tokens);
  // Only chunks holding every word of the phrases are scanned for them, so
  // a phrase of common words does not scan the whole library.
  const phraseTokens = [...new Set(query.phrases.flatMap((phrase) => bm25Tokens(phrase, LIBRARY_SEARCH_LANG)))];
  const phrasePlaces = query.phrases.length > 0 ? locateTokens(index, phraseTokens).places : null;
  const scope = options.scope && options.scope.size > 0 ? options.scope : null;
  const scratch = scratchFor(index);
  const { books } = index;

  const found: BookHits[] = [];
  const bestDocs: number[] = [];
  books.forEach((book, b) => {
    if (scope && !scope.has(book.bookHash)) return;
    const touched = scoreBook(index, book, b, tokens.length, places, idfs, scratch);
    if (touched === 0) return;
    let matched = touched;
    if (phrasePlaces) {
      countPhraseWords(book, b, books.length, phrasePlaces, phraseTokens.length, scratch.phraseWords, 1);
      matched = keepPhraseMatches(index, query.phrases, phraseTokens.length, touched, scratch);
      countPhraseWords(book, b, books.length, phrasePlaces, phraseTokens.length, scratch.phraseWords, -1);
    }
    if (matched > 0) {
      const docs = topDocs(scratch.touched.subarray(0, matched), scratch.scores);
      const scores = new Float64Array(docs.length);
      let best = 0;
      for (let i = 0; i < docs.length; i++) {
        scores[i] = scratch.scores[docs[i] as number] as number;
        if (compareRelevance(docs, scores, i, best) < 0) best = i;
      }
      found.push({ bookHash: book.bookHash, hitCount: matched, bestScore: scores[best] as number, docs, scores });
      bestDocs.push(docs[best] as number);
    }
    // Every touched score goes back to zero, also those a phrase left out.
    for (let i = 0; i < touched; i++) scratch.scores[scratch.touched[i] as number] = 0;
  });

  // Books in the order of their best hits; equal ones in key order, which is document order.
  const order = found.map((_, i) => i);
  order.sort(
    (x, y) =>
      (found[y] as BookHits).bestScore - (found[x] as BookHits).bestScore ||
      (bestDocs[x] as number) - (bestDocs[y] as number),
  );
  return { needle, books: order.map((i) => found[i] as BookHits), chunks: index.chunks, sort };
}

/**
 * Adds up the book's scores into `scratch.scores` and lists the documents
 * that got one in `scratch.touched`; returns how many. Tokens are added in
 * query order, as the plain ranking adds them, so scores agree to the bit.
 */
function scoreBook(
  index: LibrarySearchIndex,
  book: IndexedBook,
  b: number,
  tokenCount: number,
  places: Int32Array,
  idfs: Float64Array,
  scratch: Scratch,
): number {
  const { scores, touched } = scratch;
  const { lengthNorms } = index;
  let count = 0;
  for (let k = 0; k < tokenCount; k++) {
    const place = places[k * index.books.length + b] as number;
    if (place < 0) continue;
    const idf = idfs[k] as number;
    const end = book.termStarts[place + 1] as number;
    for (let i = book.termStarts[place] as number; i < end; i++) {
      const doc = book.start + (book.docs[i] as number);
      const before = scores[doc] as number;
      // A token always adds a positive amount, so zero means not yet scored.
      if (before === 0) touched[count++] = doc;
      scores[doc] = before + bm25TermScore(book.counts[i] as number, idf, lengthNorms[doc] as number);
    }
  }
  return count;
}

/** Moves the touched documents that hold every phrase to the front of `scratch.touched`; returns how many. */
function keepPhraseMatches(
  index: LibrarySearchIndex,
  phrases: readonly string[],
  needed: number,
  touched: number,
  scratch: Scratch,
): number {
  // Kept documents are written over the list they are read from, behind the
  // reading position; the rest are swapped to the back so their scores are
  // still zeroed afterwards.
  let kept = 0;
  for (let i = 0; i < touched; i++) {
    const doc = scratch.touched[i] as number;
    if (
      scratch.phraseWords[doc] === needed &&
      chunkMatchesPhrases((index.chunks[doc] as SearchChunkRecord).text, phrases)
    ) {
      scratch.touched[i] = scratch.touched[kept] as number;
      scratch.touched[kept++] = doc;
    }
  }
  return kept;
}

/** The best `MAX_HITS_PER_BOOK` of `docs` by score, equal scores in document order; in no particular order. */
function topDocs(docs: Int32Array, scores: Float64Array): Int32Array {
  if (docs.length <= MAX_HITS_PER_BOOK) return docs.slice();
  const values = new Float64Array(docs.length);
  for (let i = 0; i < docs.length; i++) values[i] = scores[docs[i] as number] as number;
  // Documents above the cap's score are all kept, those at it in document
  // order until the cap is reached.
  const threshold = kthLargest(values, MAX_HITS_PER_BOOK);
  const kept = new Int32Array(MAX_HITS_PER_BOOK);
  const ties: number[] = [];
  let above = 0;
  for (const doc of docs) {
    const score = scores[doc] as number;
    if (score > threshold) kept[above++] = doc;
    else if (score === threshold) ties.push(doc);
  }
  ties.sort((x, y) => x - y);
  for (let i = 0; above < MAX_HITS_PER_BOOK; i++) kept[above++] = ties[i] as number;
  return kept;
}

/** The `k`-th largest of `values` (from 1), found by partitioning them in place. */
function kthLargest(values: Float64Array, k: number): number {
  const target = k - 1;
  let left = 0;
  let right = values.length - 1;
  while (left < right) {
    const pivot = values[(left + right) >>> 1] as number;
    let i = left;
    let j = right;
    while (i <= j) {
      while ((values[i] as number) > pivot) i++;
      while ((values[j] as number) < pivot) j--;
      if (i <= j) {
        const swap = values[i] as number;
        values[i++] = values[j] as number;
        values[j--] = swap;
      }
    }
    if (target <= j) right = j;
    else if (target >= i) left = i;
    else break;
  }
  return values[target] as number;
}

/** Negative when kept hit `i` ranks before `j`: higher score, then earlier document. */
function compareRelevance(docs: Int32Array, scores: Float64Array, i: number, j: number): number {
  return (scores[j] as number) - (scores[i] as number) || (docs[i] as number) - (docs[j] as number);
}

/**
 * Positions of the book's first `limit` kept hits in the result's order.
 * Reading order places hits by section, page and CFI, and hits at the same
 * place in ranking order. Showing a few of many hits needs no full sort.
 */
function orderedPositions(result: LibrarySearchResult, book: BookHits, limit: number): number[] {
  const { docs, scores } = book;
  const place = (i: number) => result.chunks[docs[i] as number] as SearchChunkRecord;
  const compare =
    result.sort === 'reading'
      ? (i: number, j: number) => compareReadingOrder(place(i), place(j)) || compareRelevance(docs, scores, i, j)
      : (i: number, j: number) => compareRelevance(docs, scores, i, j);
  const count = Math.max(0, Math.min(limit, docs.length));
  if (count === 0) return [];
  if (count * 8 >= docs.length) {
    return Array.from(docs, (_, i) => i)
      .sort(compare)
      .slice(0, count);
  }
  // The first few: each kept hit is put into a short sorted list.
  const first: number[] = [];
  for (let i = 0; i < docs.length; i++) {
    if (first.length === count && compare(i, first[count - 1] as number) >= 0) continue;
    let at = first.length === count ? count - 1 : first.length;
    while (at > 0 && compare(i, first[at - 1] as number) < 0) {
      first[at] = first[at - 1] as number;
      at--;
    }
    first[at] = i;
  }
  return first;
}

/** Records of a book's first `limit` kept hits in the result's order, for showing them. */
export function bookHitList(result: LibrarySearchResult, book: BookHits, limit = book.docs.length): SearchHit[] {
  return orderedPositions(result, book, limit).map((i) =>
    toHit(result.chunks[book.docs[i] as number] as SearchChunkRecord, book.scores[i] as number),
  );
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
