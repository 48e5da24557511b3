import { describe, expect, it } from 'vitest';
import type { SearchChunkRecord } from './records';
import { MAX_HITS_PER_BOOK, buildLibrarySearchIndex, hitExcerpt, searchLibrary } from './searchLibrary';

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

const keys = (result: ReturnType<typeof searchLibrary>) =>
  result.books.map((book) => [book.bookHash.slice(0, 1), book.hits.map((hit) => hit.key.slice(65))]);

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
    expect(a?.hits[0]?.score).toBeGreaterThan(a?.hits[1]?.score ?? Infinity);
    const best = a?.hits[0];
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
    const [book] = searchLibrary(buildLibrarySearchIndex(many), 'word').books;
    expect(book?.hitCount).toBe(MAX_HITS_PER_BOOK + 7);
    // Every chunk scores alike: the kept ones are the first in key order.
    const keys = many.map((c) => c.key).sort();
    expect(book?.hits.map((hit) => hit.key)).toEqual(keys.slice(0, MAX_HITS_PER_BOOK));
  });

  it('orders a book’s hits by section, page and CFI position when sorted for reading', () => {
    const placed = buildLibrarySearchIndex([
      chunk(BOOK_A, '1:0:0', 'owl owl owl owl', { sectionIndex: 1, page: 4, cfi: 'epubcfi(/6/6!/4/2/1:0)' }),
      chunk(BOOK_A, '0:9:0', 'owl', { sectionIndex: 0, page: 2, cfi: 'epubcfi(/6/4!/4/10/1:0)' }),
      chunk(BOOK_A, '0:1:0', 'owl owl', { sectionIndex: 0, page: 2, cfi: 'epubcfi(/6/4!/4/4/1:0)' }),
      chunk(BOOK_A, '0:0:0', 'owl owl owl', { sectionIndex: 0, page: 1, cfi: 'epubcfi(/6/4!/4/2/1:0)' }),
    ]);
    const reading = searchLibrary(placed, 'owl', { sort: 'reading' }).books[0]?.hits.map((hit) => hit.key.slice(65));
    expect(reading).toEqual(['0:0:0', '0:1:0', '0:9:0', '1:0:0']);
    const relevance = searchLibrary(placed, 'owl', { sort: 'relevance' }).books[0]?.hits.map((hit) => hit.score);
    expect(relevance).toEqual([...(relevance ?? [])].sort((x, y) => y - x));
  });
});
