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

export interface Bm25Scores {
  /** Documents that share a token with the query, in no particular order. */
  docs: Int32Array;
  /** The score of each of `docs`, at the same position. */
  scores: Float64Array;
}

/**
 * One score per document, reused from query to query and zeroed after each:
 * a fresh array the size of a large library on every keystroke keeps the
 * garbage collector busy with the whole index.
 */
const scratch = new WeakMap<Bm25Index, Float64Array>();

/** Scores of the documents that share a token with `query`. */
export function bm25Scores(index: Bm25Index, query: string, lang: string = index.lang): Bm25Scores {
  const n = index.ids.length;
  let byDoc = scratch.get(index);
  if (!byDoc) {
    byDoc = new Float64Array(n);
    scratch.set(index, byDoc);
  }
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
      const before = byDoc[doc] as number;
      if (before === 0) touched.push(doc);
      byDoc[doc] = before + (tf * (BM25_K1 + 1) * idf) / (tf + BM25_K1 * (1 - BM25_B + BM25_B * ratio));
    }
  }
  const docs = Int32Array.from(touched);
  const scores = new Float64Array(docs.length);
  for (let i = 0; i < docs.length; i++) {
    const doc = docs[i] as number;
    scores[i] = byDoc[doc] as number;
    byDoc[doc] = 0;
  }
  return { docs, scores };
}

/** Positions into `result`, best first; equal scores in the text order of their documents' ids. */
export function compareScored(index: Bm25Index, result: Bm25Scores): (a: number, b: number) => number {
  const { docs, scores } = result;
  return (a, b) =>
    (scores[b] as number) - (scores[a] as number) ||
    (index.idOrder[docs[a] as number] as number) - (index.idOrder[docs[b] as number] as number);
}

/** Documents that share a token with `query`, best first; ties in the order of their ids. */
export function bm25Search(index: Bm25Index, query: string, lang: string = index.lang): Bm25Hit[] {
  const result = bm25Scores(index, query, lang);
  return Array.from(result.docs, (_, i) => i)
    .sort(compareScored(index, result))
    .map((i) => ({ id: index.ids[result.docs[i] as number] as string, score: result.scores[i] as number }));
}
