import { describe, expect, it } from 'vitest';
import { BM25_B, BM25_K1, bm25Search, bm25Tokens, buildBm25Index } from './bm25';

const index = (texts: Record<string, string>) =>
  buildBm25Index(
    Object.entries(texts).map(([id, text]) => ({ id, text })),
    'en',
  );

describe('bm25Tokens', () => {
  it('lower-cases the words and drops punctuation', () => {
    expect(bm25Tokens('The FOX, the den — “Über”!', 'en')).toEqual(['the', 'fox', 'the', 'den', 'über']);
  });
});

describe('bm25Search', () => {
  it('scores by the formula with its constants', () => {
    expect([BM25_K1, BM25_B]).toEqual([1.2, 0.75]);
    const hits = bm25Search(index({ d1: 'red fox', d2: 'red red dog', d3: 'cat' }), 'Red');
    // N = 3, df = 2, average length 2; d1 has tf 1 and length 2, d2 tf 2 and length 3.
    const idf = Math.log(1 + (3 - 2 + 0.5) / (2 + 0.5));
    expect(hits.map((h) => h.id)).toEqual(['d2', 'd1']);
    expect(hits[0]?.score).toBeCloseTo((2 * 2.2 * idf) / (2 + 1.2 * (0.25 + 0.75 * 1.5)), 12);
    expect(hits[1]?.score).toBeCloseTo(idf, 12);
  });

  it('sums over distinct query tokens only', () => {
    const docs = index({ a: 'red fox', b: 'red dog', c: 'grey wolf' });
    expect(bm25Search(docs, 'red red red')).toEqual(bm25Search(docs, 'red'));
    const both = bm25Search(docs, 'red fox');
    expect(both.map((h) => h.id)).toEqual(['a', 'b']);
    expect(both[0]?.score).toBeGreaterThan(both[1]?.score ?? Infinity);
  });

  it('breaks ties by id in text order', () => {
    const hits = bm25Search(index({ b: 'same words', a9: 'same words', a10: 'same words' }), 'words');
    expect(hits.map((h) => h.id)).toEqual(['a10', 'a9', 'b']);
  });

  it.each([
    ['an empty index', {}, 'fox'],
    ['an index of empty documents', { a: '', b: ' … ' }, 'fox'],
    ['an empty query', { a: 'fox' }, ''],
    ['a query of punctuation', { a: 'fox' }, '?!'],
    ['a word in no document', { a: 'fox' }, 'wolf'],
  ])('finds nothing in %s', (_label, texts, query) => {
    expect(bm25Search(index(texts), query)).toEqual([]);
  });

  it('keeps scores finite when most documents are empty', () => {
    const hits = bm25Search(index({ a: '', b: '', c: 'fox' }), 'fox');
    expect(hits).toHaveLength(1);
    expect(Number.isFinite(hits[0]?.score)).toBe(true);
  });
});
