// Completing a book's metadata from an online catalogue: the query for a
// book, the candidates of a volume search answer, and which one matches.

import { stripBookFileExtension } from '../library';

export interface MatchQueryInput {
  title?: string;
  author?: string;
  identifier?: string;
}

/** The catalogue query for a book, or undefined when there is nothing to ask for. */
export function buildMetadataQuery(book: MatchQueryInput): string | undefined {
  const digits = (book.identifier ?? '').replace(/[-\s]/g, '');
  const isbn = /(?:\d{13}|\d{9}[\dX])$/i.exec(digits);
  if (isbn) return `isbn:${isbn[0].toUpperCase()}`;
  const title = cleanTitle(book.title ?? '');
  if (title === '') return undefined;
  const author = (book.author ?? '').trim();
  return `intitle:${JSON.stringify(title)}${author ? ` inauthor:${JSON.stringify(author)}` : ''}`;
}

export const cleanTitle = (title: string): string => stripBookFileExtension(title).replace(/_+/g, ' ').trim();

export interface MetadataCandidate {
  title: string;
  authors: string[];
  publisher?: string;
  publishedDate?: string;
  description?: string;
  language?: string;
  categories: string[];
  isbn?: string;
  thumbnail?: string;
}

/** Caps on what an answer may bring: it comes from the network. */
const MAX_CANDIDATES = 40;
const MAX_LIST = 50;
const MAX_TEXT = 20_000;

const textOf = (value: unknown): string | undefined =>
  typeof value === 'string' && value.trim() !== '' ? value.trim().slice(0, MAX_TEXT) : undefined;

const textsOf = (value: unknown): string[] =>
  Array.isArray(value) ? value.slice(0, MAX_LIST).flatMap((v) => textOf(v) ?? []) : [];

const recordOf = (value: unknown): Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};

function isbnOf(identifiers: unknown): string | undefined {
  const list = Array.isArray(identifiers) ? identifiers.slice(0, MAX_LIST).map(recordOf) : [];
  const of = (type: string) => textOf(list.find((id) => id.type === type)?.identifier);
  return of('ISBN_13') ?? of('ISBN_10');
}

function thumbnailOf(links: unknown): string | undefined {
  const record = recordOf(links);
  const address = textOf(record.thumbnail) ?? textOf(record.smallThumbnail);
  return address?.replace(/^http:/i, 'https:');
}

/** The candidates of a volume search answer: items with a title, fields checked one by one. */
export function resolveVolumeCandidates(answer: unknown): MetadataCandidate[] {
  const items = recordOf(answer).items;
  if (!Array.isArray(items)) return [];
  return items.slice(0, MAX_CANDIDATES).flatMap((item): MetadataCandidate[] => {
    const info = recordOf(recordOf(item).volumeInfo);
    const title = textOf(info.title);
    if (!title) return [];
    const candidate: MetadataCandidate = {
      title,
      authors: textsOf(info.authors),
      categories: textsOf(info.categories),
    };
    const optional = {
      publisher: textOf(info.publisher),
      publishedDate: textOf(info.publishedDate),
      description: textOf(info.description),
      language: textOf(info.language),
      isbn: isbnOf(info.industryIdentifiers),
      thumbnail: thumbnailOf(info.imageLinks),
    };
    for (const [key, value] of Object.entries(optional)) {
      if (value !== undefined) (candidate as unknown as Record<string, unknown>)[key] = value;
    }
    return [candidate];
  });
}

const comparable = (title: string): string =>
  title
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[^\p{L}\p{N}\s]/gu, ' ')
    .replace(/\s+/g, ' ')
    .trim();

/** 1 for the same title; otherwise the share of distinct words in common, over the longer title's word count. */
export function titleSimilarity(a: string, b: string): number {
  const x = comparable(a);
  const y = comparable(b);
  if (x === y) return 1;
  const listX = x.split(' ').filter(Boolean);
  const listY = y.split(' ').filter(Boolean);
  const larger = Math.max(listX.length, listY.length);
  const wordsX = new Set(listX);
  const wordsY = new Set(listY);
  if (larger === 0) return 0;
  let shared = 0;
  for (const word of wordsX) if (wordsY.has(word)) shared++;
  return shared / larger;
}

export const MIN_MATCH_SCORE = 0.5;

export function pickBestCandidate(
  title: string,
  candidates: readonly MetadataCandidate[],
): MetadataCandidate | undefined {
  let best: MetadataCandidate | undefined;
  let bestScore = -1;
  for (const candidate of candidates) {
    const score = titleSimilarity(title, candidate.title);
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return bestScore >= MIN_MATCH_SCORE ? best : undefined;
}
