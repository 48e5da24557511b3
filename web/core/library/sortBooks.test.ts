import { describe, expect, it } from 'vitest';
import type { LibraryGroupMode, LibrarySortKey, LibrarySortOrder } from '../settings/libraryView';
import type { BookRecord } from './records';
import { groupBooks, sortBooks } from './sortBooks';
import { testBook } from './testing';

const titles = (books: BookRecord[]) => books.map((book) => book.title);

describe('sortBooks', () => {
  const shelf = [
    testBook({ title: 'Delta', groupName: 'Saga', seriesIndex: 2, updatedAt: 5, format: 'PDF', progress: [1, 2] }),
    testBook({ title: 'alpha', author: 'Zed', updatedAt: 5, publishedAt: 300, format: 'EPUB' }),
    testBook({ title: 'Charlie', groupName: 'saga', seriesIndex: 1, updatedAt: 9, finishedAt: 7, progress: [2, 2] }),
    testBook({ title: 'Bravo', titleSort: 'Zulu', author: 'amy', authorSort: 'Young, Amy', updatedAt: 1 }),
  ];

  it.each<[LibrarySortKey, LibrarySortOrder, string[]]>([
    ['title', 'asc', ['alpha', 'Charlie', 'Delta', 'Bravo']],
    ['title', 'desc', ['Bravo', 'Delta', 'Charlie', 'alpha']],
    // No author sorts as the empty string; the sort form wins over the name.
    ['author', 'asc', ['Charlie', 'Delta', 'Bravo', 'alpha']],
    // Equal update times fall back to title order even when descending.
    ['updated', 'desc', ['Charlie', 'alpha', 'Delta', 'Bravo']],
    ['published', 'desc', ['alpha', 'Charlie', 'Delta', 'Bravo']],
    ['finished', 'asc', ['alpha', 'Delta', 'Bravo', 'Charlie']],
    ['progress', 'desc', ['Charlie', 'Delta', 'alpha', 'Bravo']],
    ['format', 'asc', ['alpha', 'Charlie', 'Bravo', 'Delta']],
    // Books without a series first; one series in any case, ordered by index.
    ['series', 'asc', ['alpha', 'Bravo', 'Charlie', 'Delta']],
  ])('by %s %s', (key, order, expected) => {
    expect(titles(sortBooks(shelf, key, order))).toEqual(expected);
  });

  it('leaves its input unchanged', () => {
    const copy = [...shelf];
    sortBooks(shelf, 'title', 'desc');
    expect(shelf).toEqual(copy);
  });
});

describe('groupBooks', () => {
  const groupsOf = (books: BookRecord[], mode: LibraryGroupMode) =>
    groupBooks(books, mode).map((group) => [group.key, group.label, titles(group.books)]);

  it.each<[string, LibraryGroupMode, Partial<BookRecord>[], unknown[]]>([
    ['none puts everything in one group', 'none', [{ title: 'a' }, { title: 'b' }], [['all', '', ['a', 'b']]]],
    [
      'author joins spellings under the first one met and puts the unknown last',
      'author',
      [
        { title: 'a', author: 'Ann' },
        { title: 'b' },
        { title: 'c', author: 'ann' },
        { title: 'd', author: '  ' },
        { title: 'e', author: 'Bo' },
      ],
      [
        ['ann', 'Ann', ['a', 'c']],
        ['bo', 'Bo', ['e']],
        ['__none', '', ['b', 'd']],
      ],
    ],
    [
      'series keys on the series id, else the lower-cased name',
      'series',
      [
        { title: 'a', groupName: 'Dune', groupId: 'dune' },
        { title: 'b', groupName: 'DUNE' },
        { title: 'c', groupName: 'Other', groupId: 'x' },
      ],
      [
        ['dune', 'Dune', ['a', 'b']],
        ['x', 'Other', ['c']],
      ],
    ],
    [
      'status uses the effective status',
      'status',
      [{ title: 'a', progress: [1, 2] }, { title: 'b' }, { title: 'c', readingStatus: 'reading' }],
      [
        ['reading', 'reading', ['a', 'c']],
        ['unread', 'unread', ['b']],
      ],
    ],
    [
      'format and language',
      'language',
      [
        { title: 'a', primaryLanguage: 'EN' },
        { title: 'b', primaryLanguage: 'en' },
      ],
      [['en', 'EN', ['a', 'b']]],
    ],
  ])('%s', (_name, mode, fields, expected) => {
    expect(
      groupsOf(
        fields.map((f) => testBook(f)),
        mode,
      ),
    ).toEqual(expected);
  });
});
