import { describe, expect, it } from 'vitest';
import { bm25Search, bm25Tokens, buildBm25Index } from './bm25';
import { LIBRARY_SEARCH_LANG, bookTermsOf } from './bookTerms';
import { buildLibrarySearchIndex } from './libraryIndex';
import { chunkMatchesPhrases, ftsRankingText, isEmptyFtsQuery, parseFtsQuery } from './query';
import type { SearchChunkRecord } from './records';
import {
  type LibrarySearchOptions,
  MAX_HITS_PER_BOOK,
  bookHitList,
  compareReadingOrder,
  hitExcerpt,
  searchLibrary,
} from './searchLibrary';

const BOOK_A = 'a'.repeat(64);
const BOOK_B = 'b'.repeat(64);

function chunk(book: string, id: string, body: string, place: Partial<SearchChunkRecord> = {}): SearchChunkRecord {
  return {
    key: `${book}:${id}`,
    bookHash: book,
    chunkId: id,
    text: body,
    body,
    cfi: null,
    sectionIndex: 0,
    page: 1,
    ...place,
  };
}

const hitsOf = (result: ReturnType<typeof searchLibrary>, n = 0) => {
  const book = result.books[n];
  return book ? bookHitList(result, book) : [];
};

const keys = (result: ReturnType<typeof searchLibrary>) =>
  result.books.map((book) => [book.bookHash.slice(0, 1), bookHitList(result, book).map((hit) => hit.key.slice(65))]);

describe('searchLibrary', () => {
  const library = buildLibrarySearchIndex([
    chunk(BOOK_A, '0:0:0', 'The red fox slept in its den under the hill.'),
    chunk(BOOK_A, '0:1:0', 'A red fox crossed the road.'),
    chunk(BOOK_A, '0:2:0', 'The den was empty; a fox and a red kite watched.'),
    chunk(BOOK_B, '0:0:0', 'Red Fox, Red Fox, the den of the red fox.'),
    chunk(BOOK_B, '0:1:0', 'Nothing about animals here.'),
  ]);

  it('ranks a phrase query by all its words and keeps only chunks holding the phrase', () => {
    const result = searchLibrary(library, '"red fox" den');
    expect(result.needle).toBe('red fox');
    // The chunk with fox and den but no "red fox" is left out; among the rest,
    // those with "den" rank above the one without.
    expect(keys(result)).toEqual([
      ['b', ['0:0:0']],
      ['a', ['0:0:0', '0:1:0']],
    ]);
    const [b, a] = result.books;
    expect(b?.bestScore).toBeGreaterThan(a?.bestScore ?? Infinity);
    const [best, second] = hitsOf(result, 1);
    expect(best?.score).toBeGreaterThan(second?.score ?? Infinity);
    expect(best && hitExcerpt(best, result.needle)).toEqual({
      pre: 'The ',
      match: 'red fox',
      post: ' slept in its den under the hill.',
    });
  });

  it('takes a phrase as whole words, not as a piece of longer ones', () => {
    const words = buildLibrarySearchIndex([
      chunk(BOOK_A, '0:0:0', 'A red kite and hatred foxes.'),
      chunk(BOOK_A, '0:1:0', 'A red fox.'),
    ]);
    expect(keys(searchLibrary(words, '"red fox"'))).toEqual([['a', ['0:1:0']]]);
  });

  it.each(['" "', '""', '   ', '?!'])('finds nothing for %j', (query) => {
    expect(searchLibrary(library, query).books).toEqual([]);
  });

  it('restricts hits to the chosen books and takes an empty choice as all', () => {
    expect(keys(searchLibrary(library, 'fox', { scope: new Set([BOOK_A]) })).map(([book]) => book)).toEqual(['a']);
    expect(keys(searchLibrary(library, 'fox', { scope: new Set() })).map(([book]) => book)).toEqual(['b', 'a']);
  });

  it('counts every hit of a book but keeps at most the cap', () => {
    const many = Array.from({ length: MAX_HITS_PER_BOOK + 7 }, (_, i) => chunk(BOOK_A, `0:${i}:0`, `word ${i}`));
    const result = searchLibrary(buildLibrarySearchIndex(many), 'word');
    expect(result.books[0]?.hitCount).toBe(MAX_HITS_PER_BOOK + 7);
    // Every chunk scores alike: the kept ones are the first in key order.
    const keys = many.map((c) => c.key).sort();
    expect(hitsOf(result).map((hit) => hit.key)).toEqual(keys.slice(0, MAX_HITS_PER_BOOK));
  });

  it('orders a book’s hits by section, page and CFI position when sorted for reading', () => {
    const placed = buildLibrarySearchIndex([
      chunk(BOOK_A, '1:0:0', 'owl owl owl owl', { sectionIndex: 1, page: 4, cfi: 'epubcfi(/6/6!/4/2/1:0)' }),
      chunk(BOOK_A, '0:9:0', 'owl', { sectionIndex: 0, page: 2, cfi: 'epubcfi(/6/4!/4/10/1:0)' }),
      chunk(BOOK_A, '0:1:0', 'owl owl', { sectionIndex: 0, page: 2, cfi: 'epubcfi(/6/4!/4/4/1:0)' }),
      chunk(BOOK_A, '0:0:0', 'owl owl owl', { sectionIndex: 0, page: 1, cfi: 'epubcfi(/6/4!/4/2/1:0)' }),
    ]);
    const reading = hitsOf(searchLibrary(placed, 'owl', { sort: 'reading' })).map((hit) => hit.key.slice(65));
    expect(reading).toEqual(['0:0:0', '0:1:0', '0:9:0', '1:0:0']);
    const relevance = hitsOf(searchLibrary(placed, 'owl', { sort: 'relevance' })).map((hit) => hit.score);
    expect(relevance).toEqual([...relevance].sort((x, y) => y - x));
  });
});

/**
 * The search as plainly as it can be written: rank every chunk with the
 * plain index, keep those in scope that hold the phrases' words and the
 * phrases, group by book in ranking order and keep the first of each.
 */
function plainSearch(chunks: readonly SearchChunkRecord[], text: string, options: LibrarySearchOptions = {}) {
  const query = parseFtsQuery(text);
  if (isEmptyFtsQuery(query)) return [];
  const byKey = new Map(chunks.map((chunk) => [chunk.key, chunk]));
  const ranked = bm25Search(
    buildBm25Index(
      [...byKey.values()].map((chunk) => ({ id: chunk.key, text: chunk.text })),
      LIBRARY_SEARCH_LANG,
    ),
    ftsRankingText(query),
  );
  const phraseWords = new Set(query.phrases.flatMap((phrase) => bm25Tokens(phrase, LIBRARY_SEARCH_LANG)));
  const books = new Map<string, { hitCount: number; hits: { chunk: SearchChunkRecord; score: number }[] }>();
  for (const { id, score } of ranked) {
    const chunk = byKey.get(id) as SearchChunkRecord;
    if (options.scope?.size && !options.scope.has(chunk.bookHash)) continue;
    const words = new Set(bm25Tokens(chunk.text, LIBRARY_SEARCH_LANG));
    if ([...phraseWords].some((word) => !words.has(word))) continue;
    if (!chunkMatchesPhrases(chunk.text, query.phrases)) continue;
    const book = books.get(chunk.bookHash) ?? { hitCount: 0, hits: [] };
    books.set(chunk.bookHash, book);
    book.hitCount++;
    if (book.hits.length < MAX_HITS_PER_BOOK) book.hits.push({ chunk, score });
  }
  return [...books].map(([bookHash, { hitCount, hits }]) => {
    if (options.sort === 'reading') hits.sort((a, b) => compareReadingOrder(a.chunk, b.chunk));
    return { bookHash, hitCount, hits: hits.map(({ chunk, score }) => [chunk.key, score]) };
  });
}

function fastSearch(index: ReturnType<typeof buildLibrarySearchIndex>, text: string, options: LibrarySearchOptions) {
  const result = searchLibrary(index, text, options);
  return result.books.map((book) => ({
    bookHash: book.bookHash,
    hitCount: book.hitCount,
    hits: bookHitList(result, book).map((hit) => [hit.key, hit.score]),
  }));
}

/** A seeded generator, so a failure can be replayed. */
function random(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s ^ (s >>> 15), 0x2c1b3c6d) + 0x9e3779b9) >>> 0;
    return s / 0x100000000;
  };
}

/**
 * Books of short chunks over a small vocabulary, so scores tie often; one book
 * has more chunks than are kept; chunks come in no order, some twice, and share
 * sections, pages and CFIs so that reading order has ties too.
 */
function generatedLibrary(seed: number): SearchChunkRecord[] {
  const next = random(seed);
  const vocabulary = ['red', 'fox', 'den', 'Red', 'FOX', 'the', 'hill', 'owl', 'über', 'naïve', 'night', 'of'];
  const chunks: SearchChunkRecord[] = [];
  const sizes = [2 * MAX_HITS_PER_BOOK + 200, 30, 12, 1];
  sizes.forEach((size, b) => {
    const book = String.fromCharCode(97 + b).repeat(64);
    for (let n = 0; n < size; n++) {
      const words = Array.from({ length: 1 + Math.floor(next() * 5) }, () => {
        const word = vocabulary[Math.floor(next() * vocabulary.length)] as string;
        return next() < 0.1 ? `${word},` : word;
      });
      const section = Math.floor(next() * 3);
      const cfi = next() < 0.3 ? null : `epubcfi(/6/${2 * section + 2}!/4/${2 * Math.floor(next() * 4) + 2}/1:0)`;
      chunks.push(
        chunk(book, `${section}:${n}:0`, words.join(' '), {
          sectionIndex: section,
          page: 1 + Math.floor(next() * 3),
          cfi,
        }),
      );
    }
  });
  for (let i = chunks.length - 1; i > 0; i--) {
    const j = Math.floor(next() * (i + 1));
    [chunks[i], chunks[j]] = [chunks[j] as SearchChunkRecord, chunks[i] as SearchChunkRecord];
  }
  return [...chunks, ...chunks.slice(0, 5)];
}

describe('searchLibrary against the plain search', () => {
  const chunks = generatedLibrary(7);
  const books = [...new Set(chunks.map((c) => c.bookHash))];
  const stored = books.map((book) =>
    bookTermsOf(
      book,
      chunks.filter((c) => c.bookHash === book),
    ),
  );
  const index = buildLibrarySearchIndex(chunks, stored);

  it.each<[string, LibrarySearchOptions]>([
    ['fox', {}],
    ['the', {}],
    ['the', { sort: 'reading' }],
    ['red fox den', { sort: 'relevance' }],
    ['red fox the', { sort: 'reading' }],
    ['"red fox" den', {}],
    ['"red fox" den', { sort: 'reading' }],
    ['"fox, red"', {}],
    ['Über night', { scope: new Set(['b'.repeat(64), 'd'.repeat(64)]) }],
    ['"the" "of"', { scope: new Set(['a'.repeat(64)]), sort: 'reading' }],
    ['absent', {}],
  ])('ranks %j (%o) as the plain search does', (query, options) => {
    const expected = plainSearch(chunks, query, options);
    expect(expected.length).toBeGreaterThan(query === 'absent' ? -1 : 0);
    expect(fastSearch(index, query, options)).toEqual(expected);
  });

  it('ranks the same from stored counts, from none and from counts that do not match the chunks', () => {
    const stale = bookTermsOf('a'.repeat(64), chunks.slice(0, 20));
    for (const terms of [[], [stale]]) {
      expect(fastSearch(buildLibrarySearchIndex(chunks, terms), '"red fox" the', {})).toEqual(
        fastSearch(index, '"red fox" the', {}),
      );
    }
  });

  it('shows the first few hits in the same order as the whole list', () => {
    for (const sort of ['relevance', 'reading'] as const) {
      const result = searchLibrary(index, 'fox the', { sort });
      const book = result.books[0];
      if (!book) throw new Error('no hits');
      expect(bookHitList(result, book, 4)).toEqual(bookHitList(result, book).slice(0, 4));
      expect(bookHitList(result, book, 0)).toEqual([]);
    }
  });
});
