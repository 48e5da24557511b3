import { describe, expect, it } from 'vitest';
import { companionWords, rankCompanions, withCompanion, withoutCompanion } from './companions';
import { testBook, testHash } from './testing';

describe('companionWords', () => {
  it.each([
    ['The Hobbit (Unabridged)', ['hobbit']],
    ['Les Misérables: A Novel', ['les', 'miserables']],
    ['Dune [Audiobook] Part 1, Read by Simon Vance', ['dune', '1', 'simon', 'vance']],
    ['Theory of Everything', ['theory', 'of', 'everything']],
    ['ＦＵＬＬ-width Book', ['full', 'width']],
    ['', []],
  ])('%j → %j', (text, words) => {
    expect([...companionWords(text)]).toEqual(words);
  });
});

describe('rankCompanions', () => {
  const ebook = testBook({ title: 'The Name of the Wind', author: 'Patrick Rothfuss' });
  const library = [
    ebook,
    testBook({ title: 'Name of the Wind', format: 'EPUB' }),
    testBook({ title: 'Wind and Water', format: 'AUDIO', author: 'Someone' }),
    testBook({ title: 'The Name of the Wind (Unabridged)', format: 'AUDIO', author: 'Rothfuss, Patrick' }),
    testBook({ title: 'Unrelated', format: 'AUDIO', author: 'Patrick Ness' }),
    testBook({ title: 'Name of the Wind', format: 'AUDIO' }),
  ];

  it('offers only the other kind, best match first, shared authors lifting equal titles', () => {
    expect(rankCompanions(ebook, library).map((book) => [book.title, book.author])).toEqual([
      ['The Name of the Wind (Unabridged)', 'Rothfuss, Patrick'],
      ['Name of the Wind', undefined],
      ['Unrelated', 'Patrick Ness'],
      ['Wind and Water', 'Someone'],
    ]);
  });

  it('offers ebooks for an audiobook and never the book itself', () => {
    const audiobook = library[3] ?? ebook;
    expect(rankCompanions(audiobook, library).map((book) => book.hash)).toEqual([ebook.hash, library[1]?.hash]);
  });
});

describe('withCompanion and withoutCompanion', () => {
  it('set and clear the partner, stamping the time and keeping the rest', () => {
    const state = { bookHash: testHash(1), updatedAt: 1, location: 'here' };
    const paired = withCompanion(state, testHash(2), 5);
    expect(paired).toEqual({ ...state, companionHash: testHash(2), updatedAt: 5 });
    expect(withoutCompanion(paired, 8)).toEqual({ ...state, updatedAt: 8 });
  });
});
