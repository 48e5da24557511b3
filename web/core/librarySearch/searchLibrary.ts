// A query over every indexed book: ranked chunks, kept only where they hold
// every quoted phrase, grouped by book with a cap on the hits each keeps.

import { bm25Search, buildBm25Index, type Bm25Index } from './bm25';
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
  chunks: ReadonlyMap<string, SearchChunkRecord>;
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

export function buildLibrarySearchIndex(chunks: readonly SearchChunkRecord[]): LibrarySearchIndex {
  const byKey = new Map<string, SearchChunkRecord>();
  for (const chunk of chunks) byKey.set(chunk.key, chunk);
  const documents = [...byKey.values()].map((chunk) => ({ id: chunk.key, text: chunk.text }));
  return { bm25: buildBm25Index(documents, LIBRARY_SEARCH_LANG), chunks: byKey };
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
  const scope = options.scope && options.scope.size > 0 ? options.scope : null;
  const groups = new Map<string, BookHits>();
  for (const { id, score } of bm25Search(index.bm25, ftsRankingText(query), LIBRARY_SEARCH_LANG)) {
    const chunk = index.chunks.get(id);
    if (!chunk || (scope && !scope.has(chunk.bookHash))) continue;
    if (!chunkMatchesPhrases(chunk.text, query.phrases)) continue;
    let group = groups.get(chunk.bookHash);
    if (!group) {
      // Ranked best first, so a book's first hit carries its best score and
      // books appear in the order of their best scores.
      group = { bookHash: chunk.bookHash, hitCount: 0, bestScore: score, hits: [] };
      groups.set(chunk.bookHash, group);
    }
    group.hitCount++;
    if (group.hits.length < MAX_HITS_PER_BOOK) group.hits.push(toHit(chunk, score));
  }
  const books = [...groups.values()];
  if (options.sort === 'reading') for (const book of books) book.hits.sort(compareReadingOrder);
  return { needle: snippetNeedle(query), books };
}

function toHit(chunk: SearchChunkRecord, score: number): SearchHit {
  return {
    key: chunk.key,
    bookHash: chunk.bookHash,
    cfi: chunk.cfi,
    sectionIndex: chunk.sectionIndex,
    ...(chunk.chapterTitle ? { chapterTitle: chunk.chapterTitle } : {}),
    page: chunk.page,
    score,
    body: chunk.body,
  };
}

/** The excerpt of a hit around the query's needle; null when the needle is not in its chunk. */
export const hitExcerpt = (hit: SearchHit, needle: string): FtsSnippet | null => ftsSnippet(hit.body, needle);
