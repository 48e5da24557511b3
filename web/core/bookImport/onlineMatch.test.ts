import { describe, expect, it } from 'vitest';
import { buildMetadataQuery, pickBestCandidate, resolveVolumeCandidates, titleSimilarity } from './onlineMatch';

describe('buildMetadataQuery', () => {
  it.each([
    [{ identifier: 'urn:isbn:978-0-14-143951-8', title: 'X' }, 'isbn:9780141439518'],
    [{ identifier: '0 14 143951 x' }, 'isbn:014143951X'],
    [
      { identifier: 'urn:uuid:1234', title: 'My_Great__Book.epub', author: ' Ann ' },
      'intitle:"My Great Book" inauthor:"Ann"',
    ],
    [{ title: 'Say "hi"' }, 'intitle:"Say \\"hi\\""'],
    [{ title: ' .epub' }, undefined],
    [{}, undefined],
  ])('%j → %s', (book, query) => {
    expect(buildMetadataQuery(book)).toBe(query);
  });
});

describe('resolveVolumeCandidates', () => {
  it('keeps titled items and checks every field', () => {
    const answer = {
      items: [
        { volumeInfo: { authors: ['No Title'] } },
        {
          volumeInfo: {
            title: ' Dune ',
            authors: ['Frank Herbert', 7, ''],
            publisher: 'Chilton',
            publishedDate: '1965',
            description: 42,
            categories: ['Fiction'],
            industryIdentifiers: [
              { type: 'ISBN_10', identifier: '0441013597' },
              { type: 'ISBN_13', identifier: '9780441013593' },
            ],
            imageLinks: { smallThumbnail: 'http://img.example/s' },
          },
        },
        'junk',
        { volumeInfo: { title: 'Other', industryIdentifiers: [{ type: 'ISBN_10', identifier: '123456789X' }] } },
      ],
    };
    expect(resolveVolumeCandidates(answer)).toEqual([
      {
        title: 'Dune',
        authors: ['Frank Herbert'],
        publisher: 'Chilton',
        publishedDate: '1965',
        categories: ['Fiction'],
        isbn: '9780441013593',
        thumbnail: 'https://img.example/s',
      },
      { title: 'Other', authors: [], categories: [], isbn: '123456789X' },
    ]);
  });

  it.each([null, [], { items: 'x' }, 'text'])('gives nothing for %j', (answer) => {
    expect(resolveVolumeCandidates(answer)).toEqual([]);
  });
});

describe('matching titles', () => {
  it.each([
    ['Café Société', 'CAFÉ  société!', 1],
    ['The Hobbit', 'The Hobbit: or There and Back Again', 2 / 7],
    ['War and Peace', 'Peace and War', 1],
    ['a a b', 'a b', 2 / 3],
    ['Dune', 'Children of Dune', 1 / 3],
  ])('%j ~ %j = %d', (a, b, score) => {
    expect(titleSimilarity(a, b)).toBeCloseTo(score);
  });

  it('takes the first of the best candidates, and none below one half', () => {
    const c = (title: string) => ({ title, authors: [], categories: [] });
    expect(pickBestCandidate('Dune Messiah', [c('Dune'), c('Messiah Dune'), c('Dune Messiah!')])?.title).toBe(
      'Messiah Dune',
    );
    expect(pickBestCandidate('Dune Messiah', [c('Dune')])?.title).toBe('Dune');
    expect(pickBestCandidate('Dune Messiah Book', [c('Dune')])).toBeUndefined();
  });
});
