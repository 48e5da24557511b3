// Okapi BM25 over a set of documents held in memory: the index is rebuilt
// from the stored chunks whenever the search page opens.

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

interface Postings {
  docs: number[];
  counts: number[];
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
  const postings = new Map<string, Postings>();
  let total = 0;
  documents.forEach((document, doc) => {
    ids.push(document.id);
    const tokens = bm25Tokens(document.text, lang);
    lengths[doc] = tokens.length;
    total += tokens.length;
    const counts = new Map<string, number>();
    for (const token of tokens) counts.set(token, (counts.get(token) ?? 0) + 1);
    for (const [token, count] of counts) {
      let list = postings.get(token);
      if (!list) {
        list = { docs: [], counts: [] };
        postings.set(token, list);
      }
      list.docs.push(doc);
      list.counts.push(count);
    }
  });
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

export interface Bm25Scores {
  /** Documents that share a token with the query, in no particular order. */
  docs: Int32Array;
  /** Score by document index; zero for the others. */
  scores: Float64Array;
}

/** Scores of the documents that share a token with `query`, kept in arrays: a common word touches most of a library. */
export function bm25Scores(index: Bm25Index, query: string, lang: string = index.lang): Bm25Scores {
  const n = index.ids.length;
  const scores = new Float64Array(n);
  const touched: number[] = [];
  // An index of empty documents has no postings; the guard keeps a zero
  // average from ever turning a length ratio into NaN all the same.
  const average = index.averageLength;
  for (const token of n === 0 ? [] : new Set(bm25Tokens(query, lang))) {
    const list = index.postings.get(token);
    if (!list) continue;
    const df = list.docs.length;
    const idf = Math.log(1 + (n - df + 0.5) / (df + 0.5));
    for (let i = 0; i < df; i++) {
      const doc = list.docs[i] as number;
      const tf = list.counts[i] as number;
      const ratio = average > 0 ? (index.lengths[doc] as number) / average : 0;
      const before = scores[doc] as number;
      if (before === 0) touched.push(doc);
      scores[doc] = before + (tf * (BM25_K1 + 1) * idf) / (tf + BM25_K1 * (1 - BM25_B + BM25_B * ratio));
    }
  }
  return { docs: Int32Array.from(touched), scores };
}

/** Best first; equal scores in the text order of their ids. */
export function compareScored(index: Bm25Index, scores: Float64Array): (a: number, b: number) => number {
  return (a, b) =>
    (scores[b] as number) - (scores[a] as number) || (index.idOrder[a] as number) - (index.idOrder[b] as number);
}

/** Documents that share a token with `query`, best first; ties in the order of their ids. */
export function bm25Search(index: Bm25Index, query: string, lang: string = index.lang): Bm25Hit[] {
  const { docs, scores } = bm25Scores(index, query, lang);
  return Array.from(docs)
    .sort(compareScored(index, scores))
    .map((doc) => ({ id: index.ids[doc] as string, score: scores[doc] as number }));
}
