// A book's tokens, counted once when the book is indexed and stored beside
// its chunks: the search page rebuilds its index from these counts instead of
// running the word segmenter over the whole library on every visit.

import { bm25Tokens } from './bm25';
import { isBookHash } from '../library';
import { MAX_CHUNKS_PER_BOOK, MAX_STORED_CHUNK_CHARS } from './records';

/** Tokens are counted with the language-neutral segmenter, as the search page queries. */
export const LIBRARY_SEARCH_LANG = 'und';

/**
 * Chunk positions and counts fit in 16 bits: a book keeps at most
 * `MAX_CHUNKS_PER_BOOK` chunks and a chunk's text at most
 * `MAX_STORED_CHUNK_CHARS` characters, so no count reaches this.
 */
const MAX_UINT16 = 0xffff;

/** Separates the stored tokens; a word segment never holds a line break. */
const TERM_SEPARATOR = '\n';

export interface BookTerms {
  bookHash: string;
  /** The book's chunk ids in text order: the postings count chunks in this order. */
  chunkIds: string[];
  /** Each chunk's length in tokens. */
  lengths: Uint16Array;
  /** The distinct tokens in text order. */
  terms: string[];
  /** Where each token's postings begin in `docs` and `counts`, and one more entry for the end. */
  termStarts: Uint32Array;
  /** Chunk positions (into `chunkIds`), ascending within each token. */
  docs: Uint16Array;
  /** How often the token occurs in that chunk. */
  counts: Uint16Array;
}

/** The stored form: the tokens joined with line feeds, which clone far faster than a list of strings. */
export type BookTermsRecord = Omit<BookTerms, 'terms'> & { terms: string };

const compareText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** How often each token occurs in `text`, and how many tokens it has. */
export function countTokens(text: string): { counts: Map<string, number>; length: number } {
  const tokens = bm25Tokens(text.slice(0, MAX_STORED_CHUNK_CHARS), LIBRARY_SEARCH_LANG);
  const counts = new Map<string, number>();
  for (const token of tokens) counts.set(token, (counts.get(token) ?? 0) + 1);
  return { counts, length: tokens.length };
}

interface CountedChunk {
  chunkId: string;
  counts: Map<string, number>;
  length: number;
}

/**
 * Collects a book's chunks one at a time, so that an indexer can give the
 * page a turn between sections, and packs them into the stored record.
 */
export class BookTermsBuilder {
  private readonly chunks = new Map<string, CountedChunk>();

  constructor(readonly bookHash: string) {}

  get size(): number {
    return this.chunks.size;
  }

  add(chunkId: string, text: string): void {
    if (this.chunks.size >= MAX_CHUNKS_PER_BOOK && !this.chunks.has(chunkId)) return;
    this.chunks.set(chunkId, { chunkId, ...countTokens(text) });
  }

  build(): BookTerms {
    const chunks = [...this.chunks.values()].sort((a, b) => compareText(a.chunkId, b.chunkId));
    // Per token, its chunks and counts side by side.
    const postings = new Map<string, number[]>();
    chunks.forEach((chunk, doc) => {
      for (const [token, count] of chunk.counts) {
        let list = postings.get(token);
        if (!list) {
          list = [];
          postings.set(token, list);
        }
        list.push(doc, Math.min(MAX_UINT16, count));
      }
    });
    const terms = [...postings.keys()].sort(compareText);
    const termStarts = new Uint32Array(terms.length + 1);
    let total = 0;
    terms.forEach((term, t) => {
      total += (postings.get(term) as number[]).length / 2;
      termStarts[t + 1] = total;
    });
    const docs = new Uint16Array(total);
    const counts = new Uint16Array(total);
    terms.forEach((term, t) => {
      const list = postings.get(term) as number[];
      const at = termStarts[t] as number;
      for (let i = 0; i < list.length; i += 2) {
        docs[at + i / 2] = list[i] as number;
        counts[at + i / 2] = list[i + 1] as number;
      }
    });
    return {
      bookHash: this.bookHash,
      chunkIds: chunks.map((chunk) => chunk.chunkId),
      lengths: Uint16Array.from(chunks, (chunk) => Math.min(MAX_UINT16, chunk.length)),
      terms,
      termStarts,
      docs,
      counts,
    };
  }
}

/** The stored tokens of a book's chunks, counted all at once. */
export function bookTermsOf(bookHash: string, chunks: readonly { chunkId: string; text: string }[]): BookTerms {
  const builder = new BookTermsBuilder(bookHash);
  for (const chunk of chunks) builder.add(chunk.chunkId, chunk.text);
  return builder.build();
}

export const toBookTermsRecord = (terms: BookTerms): BookTermsRecord => ({
  ...terms,
  terms: terms.terms.join(TERM_SEPARATOR),
});

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * A stored terms record when every part agrees with every other, else null:
 * the search page then counts that book's tokens from its chunks. Tokens are
 * not checked against the chunks' text; a record whose chunk ids match but
 * whose counts were altered ranks that book by the altered counts.
 */
export function resolveBookTerms(value: unknown): BookTerms | null {
  if (!isRecord(value) || !isBookHash(value.bookHash)) return null;
  const { chunkIds, lengths, termStarts, docs, counts } = value;
  if (!Array.isArray(chunkIds) || chunkIds.length > MAX_CHUNKS_PER_BOOK) return null;
  if (!chunkIds.every((id): id is string => typeof id === 'string')) return null;
  if (!(lengths instanceof Uint16Array) || lengths.length !== chunkIds.length) return null;
  if (typeof value.terms !== 'string') return null;
  if (!(termStarts instanceof Uint32Array) || !(docs instanceof Uint16Array) || !(counts instanceof Uint16Array)) {
    return null;
  }
  const terms = value.terms === '' ? [] : value.terms.split(TERM_SEPARATOR);
  // Tokens are looked up by halving, so they must be distinct and in order.
  for (let t = 1; t < terms.length; t++) if (!((terms[t - 1] as string) < (terms[t] as string))) return null;
  if (terms[0] === '') return null;
  const termCount = terms.length;
  if (termStarts.length !== termCount + 1 || termStarts[0] !== 0 || counts.length !== docs.length) return null;
  if (termStarts[termCount] !== docs.length) return null;
  for (let t = 0; t < termCount; t++) {
    const from = termStarts[t] as number;
    const to = termStarts[t + 1] as number;
    if (to <= from) return null;
    for (let i = from; i < to; i++) {
      if ((docs[i] as number) >= chunkIds.length || (counts[i] as number) === 0) return null;
      if (i > from && (docs[i] as number) <= (docs[i - 1] as number)) return null;
    }
  }
  return { bookHash: value.bookHash, chunkIds, lengths, terms, termStarts, docs, counts };
}
