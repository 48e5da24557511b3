import { describe, expect, it } from 'vitest';
import { type BookTermsRecord, bookTermsOf, resolveBookTerms, toBookTermsRecord } from './bookTerms';

const HASH = 'c'.repeat(64);

describe('bookTermsOf', () => {
  it('counts each chunk’s tokens, chunks in id order and tokens in text order', () => {
    const terms = bookTermsOf(HASH, [
      { chunkId: '1:0:0', text: 'The owl, the OWL!' },
      { chunkId: '0:2:0', text: 'An owl and a fox.' },
      { chunkId: '0:10:0', text: '…' },
    ]);
    expect(terms.chunkIds).toEqual(['0:10:0', '0:2:0', '1:0:0']);
    expect([...terms.lengths]).toEqual([0, 5, 4]);
    expect(terms.terms).toEqual(['a', 'an', 'and', 'fox', 'owl', 'the']);
    const postings = terms.terms.map((term, t) => {
      const from = terms.termStarts[t] as number;
      const to = terms.termStarts[t + 1] as number;
      return [term, [...terms.docs.subarray(from, to)], [...terms.counts.subarray(from, to)]];
    });
    expect(postings).toEqual([
      ['a', [1], [1]],
      ['an', [1], [1]],
      ['and', [1], [1]],
      ['fox', [1], [1]],
      ['owl', [1, 2], [1, 2]],
      ['the', [2], [2]],
    ]);
  });
});

describe('resolveBookTerms', () => {
  const good = toBookTermsRecord(
    bookTermsOf(HASH, [
      { chunkId: '0:0:0', text: 'red fox' },
      { chunkId: '0:1:0', text: 'red den' },
    ]),
  );

  it('reads back what was stored', () => {
    expect(resolveBookTerms(structuredClone(good))).toEqual(
      bookTermsOf(HASH, [
        { chunkId: '0:0:0', text: 'red fox' },
        { chunkId: '0:1:0', text: 'red den' },
      ]),
    );
    expect(resolveBookTerms(toBookTermsRecord(bookTermsOf(HASH, [])))).toMatchObject({ terms: [], chunkIds: [] });
  });

  it.each<[string, Partial<Record<keyof BookTermsRecord, unknown>>]>([
    ['a hash that is none', { bookHash: 'C'.repeat(64) }],
    ['chunk ids that are not text', { chunkIds: ['0:0:0', 1] }],
    ['lengths for other chunks', { lengths: new Uint16Array(3) }],
    ['lengths as a plain list', { lengths: [2, 2] }],
    ['tokens out of order', { terms: 'red\nfox\nden' }],
    ['a token twice', { terms: 'den\nden\nfox' }],
    ['an empty token', { terms: '\nden\nfox' }],
    ['fewer tokens than posting lists', { terms: 'den\nfox' }],
    ['postings ending short', { termStarts: Uint32Array.from([0, 1, 2, 3]) }],
    ['a token without postings', { termStarts: Uint32Array.from([0, 1, 1, 4]) }],
    ['a posting past the last chunk', { docs: Uint16Array.from([1, 0, 1, 2]) }],
    ['postings out of order', { docs: Uint16Array.from([1, 0, 1, 0]) }],
    ['a count of zero', { counts: Uint16Array.from([1, 1, 0, 1]) }],
    ['counts for other postings', { counts: Uint16Array.from([1, 1, 1]) }],
  ])('refuses %s', (_label, change) => {
    expect(resolveBookTerms({ ...good, ...change })).toBeNull();
  });

  it.each([null, 'terms', [], { bookHash: HASH }])('refuses %j', (value) => {
    expect(resolveBookTerms(value)).toBeNull();
  });
});
