import { describe, expect, it } from 'vitest';
import { dedupeBooksByHash, parallelReadCandidates } from './bookLists';
import { testBook, testHash } from './testing';

describe('dedupeBooksByHash', () => {
  const h1 = testHash(1);
  const h2 = testHash(2);

  it.each([
    [
      'further progress wins over a newer update',
      [
        testBook({ hash: h1, title: 'far', progress: [9, 10], updatedAt: 1 }),
        testBook({ hash: h1, title: 'new', progress: [2, 10], updatedAt: 5 }),
      ],
      ['far'],
    ],
    [
      'equal progress: the newer wins',
      [testBook({ hash: h1, title: 'old', updatedAt: 1 }), testBook({ hash: h1, title: 'new', updatedAt: 5 })],
      ['new'],
    ],
    [
      'equal progress and time: the later wins',
      [testBook({ hash: h1, title: 'first', updatedAt: 5 }), testBook({ hash: h1, title: 'second', updatedAt: 5 })],
      ['second'],
    ],
    [
      'older and behind loses',
      [
        testBook({ hash: h1, title: 'keep', progress: [1, 2], updatedAt: 5 }),
        testBook({ hash: h1, title: 'drop', updatedAt: 4 }),
      ],
      ['keep'],
    ],
    [
      'hashes keep their first-appearance order',
      [
        testBook({ hash: h2, title: 'two' }),
        testBook({ hash: h1, title: 'one' }),
        testBook({ hash: h2, title: 'two again', updatedAt: 3 }),
      ],
      ['two again', 'one'],
    ],
  ])('%s', (_name, books, expected) => {
    expect(dedupeBooksByHash(books).map((book) => book.title)).toEqual(expected);
  });
});

describe('parallelReadCandidates', () => {
  const books = [
    testBook({ title: 'a' }),
    testBook({ title: 'pdf', format: 'PDF' }),
    testBook({ title: 'b', format: 'MOBI' }),
    testBook({ title: 'audio', format: 'AUDIO' }),
    testBook({ title: 'c', format: 'CBZ' }),
  ];

  it.each([
    ['skips fixed pages, audio and excluded books', [books[0]?.hash ?? ''], undefined, ['b', 'c']],
    ['stops at the limit', [], 2, ['a', 'b']],
    ['a limit of 0 or less gives nothing', [], 0, []],
    ['a negative limit gives nothing', [], -1, []],
  ])('%s', (_name, excluded, limit, expected) => {
    expect(parallelReadCandidates(books, excluded, limit).map((book) => book.title)).toEqual(expected);
  });
});
