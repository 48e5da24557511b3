// Okapi BM25 over a set of documents held in memory, the plain way. The
// library's own index (libraryIndex) keeps the same counts per book and
// ranks with the same formula.

import { segmentWords } from '../language';

export const BM25_K1 = 1.2;
export const BM25_B = 0.75;

export interface Bm25Document {
  id: string;
  text: string;
}

export interface Bm25Hit {
  id: string;
  score: number;
}

/** Typed arrays once built: a large library's postings are never walked by the garbage collector. */
interface Postings {
  docs: Int32Array;
  counts: Uint32Array;
}

export interface Bm25Index {
  readonly ids: readonly string[];
  /** Each document's place among the ids in text order, for breaking ties without comparing strings. */
  readonly idOrder: Uint32Array;
  readonly lengths: Uint32Array;
  readonly averageLength: number;
  readonly postings: ReadonlyMap<string, Postings>;
  readonly lang: string;
}

/** The word segmenter's surfaces in lower case. */
export function bm25Tokens(text: string, lang: string): string[] {
  return segmentWords(text, lang).map((token) => token.surface.toLowerCase());
}

export function buildBm25Index(documents: readonly Bm25Document[], lang: string): Bm25Index {
  const ids: string[] = [];
  const lengths = new Uint32Array(documents.length);
  const building = new Map<string, { docs: number[]; counts: number[] }>();
  let total = 0;
  documents.forEach((document, doc) => {
    ids.push(document.id);
    const tokens = bm25Tokens(document.text, lang);
    lengths[doc] = tokens.length;
    total += tokens.length;
    const counts = new Map<string, number>();
    for (const token of tokens) counts.set(token, (counts.get(token) ?? 0) + 1);
    for (const [token, count] of counts) {
      let list = building.get(token);
      if (!list) {
        list = { docs: [], counts: [] };
        building.set(token, list);
      }
      list.docs.push(doc);
      list.counts.push(count);
    }
  });
  const postings = new Map<string, Postings>();
  for (const [token, list] of building) {
    postings.set(token, { docs: Int32Array.from(list.docs), counts: Uint32Array.from(list.counts) });
  }
  const idOrder = new Uint32Array(ids.length);
  ids
    .map((_, doc) => doc)
    .sort((a, b) => compareText(ids[a] as string, ids[b] as string))
    .forEach((doc, place) => {
      idOrder[doc] = place;
    });
  return { ids, idOrder, lengths, averageLength: documents.length ? total / documents.length : 0, postings, lang };
}

const compareText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** The weight of a token found in `df` of `n` documents. */
export const bm25Idf = (n: number, df: number) => Math.log(1 + (n - df + 0.5) / (df + 0.5));

/**
 * The length part of the formula for a document of `length` tokens. Computed
 * once per document by the library index; kept in this one place so that
 * both paths round alike and rank identically.
 */
export const bm25LengthNorm = (length: number, averageLength: number) =>
  BM25_K1 * (1 - BM25_B + BM25_B * (averageLength > 0 ? length / averageLength : 0));

/** What one token adds to a document's score. */
export const bm25TermScore = (tf: number, idf: number, lengthNorm: number) =>
  (tf * (BM25_K1 + 1) * idf) / (tf + lengthNorm);

/** Documents that share a token with `query`, best first; ties in the order of their ids. */
export function bm25Search(index: Bm25Index, query: string, lang: string = index.lang): Bm25Hit[] {
  const n = index.ids.length;
  const scores = new Map<number, number>();
  // An index of empty documents has no postings; the guard in the length
  // part keeps a zero average from ever turning a ratio into NaN all the same.
  for (const token of n === 0 ? [] : new Set(bm25Tokens(query, lang))) {
    const list = index.postings.get(token);
    if (!list) continue;
    const idf = bm25Idf(n, list.docs.length);
    list.docs.forEach((doc, i) => {
      const norm = bm25LengthNorm(index.lengths[doc] as number, index.averageLength);
      scores.set(doc, (scores.get(doc) ?? 0) + bm25TermScore(list.counts[i] as number, idf, norm));
    });
  }
  return [...scores]
    .sort(([a, x], [b, y]) => y - x || (index.idOrder[a] as number) - (index.idOrder[b] as number))
    .map(([doc, score]) => ({ id: index.ids[doc] as string, score }));
}
