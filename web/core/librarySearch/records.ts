// The search index's stored records and the functions every read passes
// through: whatever the database hands back is checked, capped and given
// defaults before the search uses it.

import { BOOK_FORMATS, type BookFormat, isBookHash } from '../library';
import type { SectionChunk } from './chunkSection';

export const SEARCH_INDEX_STATUSES = ['indexed', 'empty', 'error'] as const;
export type SearchIndexStatus = (typeof SEARCH_INDEX_STATUSES)[number];

export const SEARCH_INDEX_ERRORS = ['no-file', 'index-failed'] as const;
export type SearchIndexError = (typeof SEARCH_INDEX_ERRORS)[number];

/** Per book: how its indexing ended. A book with any meta is not indexed again until the index is cleared. */
export interface SearchIndexMeta {
  bookHash: string;
  status: SearchIndexStatus;
  chunkCount: number;
  format: BookFormat;
  primaryLanguage?: string;
  indexedAt: number;
  error?: SearchIndexError;
}

export interface SearchChunkRecord {
  /** Book hash + ":" + chunk id. */
  key: string;
  bookHash: string;
  chunkId: string;
  /** The chunk with its overlap prefix: what is ranked. */
  text: string;
  /** The chunk alone: what excerpts are cut from. */
  body: string;
  cfi: string | null;
  sectionIndex: number;
  chapterTitle?: string;
  page: number;
}

/**
 * A book's chunks at most: about ten million characters of text. A hostile
 * or broken book cannot make one index entry hold the search page's memory;
 * text past the cap is not searchable.
 */
export const MAX_CHUNKS_PER_BOOK = 20_000;

// Chunks we write are about 600 characters; these caps bound what a damaged
// or foreign record can make the search page hold and scan.
export const MAX_STORED_CHUNK_CHARS = 8_000;
const MAX_CFI_CHARS = 4_096;
const MAX_TITLE_CHARS = 500;
const MAX_LANGUAGE_CHARS = 35;
const MAX_CHUNK_ID_CHARS = 64;

export const chunkRecordKey = (bookHash: string, chunkId: string) => `${bookHash}:${chunkId}`;

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const count = (value: unknown, least: number) =>
  typeof value === 'number' && Number.isFinite(value)
    ? Math.max(least, Math.min(Number.MAX_SAFE_INTEGER, Math.floor(value)))
    : least;

const shortText = (value: unknown, max: number) =>
  typeof value === 'string' && value.trim() !== '' && value.length <= max ? value.trim() : undefined;

const oneOf = <T extends string>(values: readonly T[], value: unknown): T | undefined =>
  values.find((candidate) => candidate === value);

export function resolveSearchIndexMeta(value: unknown): SearchIndexMeta | null {
  if (!isRecord(value) || !isBookHash(value.bookHash)) return null;
  const status = oneOf(SEARCH_INDEX_STATUSES, value.status) ?? 'error';
  const primaryLanguage = shortText(value.primaryLanguage, MAX_LANGUAGE_CHARS);
  return {
    bookHash: value.bookHash,
    status,
    chunkCount: count(value.chunkCount, 0),
    // An unknown format reads as EPUB, as the library stores such files.
    format: oneOf(BOOK_FORMATS, value.format) ?? 'EPUB',
    ...(primaryLanguage ? { primaryLanguage } : {}),
    indexedAt: count(value.indexedAt, 0),
    ...(status === 'error' ? { error: oneOf(SEARCH_INDEX_ERRORS, value.error) ?? 'index-failed' } : {}),
  };
}

export function resolveSearchChunk(value: unknown): SearchChunkRecord | null {
  if (!isRecord(value) || !isBookHash(value.bookHash)) return null;
  const chunkId = shortText(value.chunkId, MAX_CHUNK_ID_CHARS);
  if (!chunkId || value.key !== chunkRecordKey(value.bookHash, chunkId)) return null;
  if (typeof value.body !== 'string') return null;
  const body = value.body.slice(0, MAX_STORED_CHUNK_CHARS);
  const text = typeof value.text === 'string' ? value.text.slice(0, MAX_STORED_CHUNK_CHARS) : body;
  const cfi =
    typeof value.cfi === 'string' && value.cfi.startsWith('epubcfi(') && value.cfi.length <= MAX_CFI_CHARS
      ? value.cfi
      : null;
  const chapterTitle = shortText(value.chapterTitle, MAX_TITLE_CHARS);
  return {
    key: value.key,
    bookHash: value.bookHash,
    chunkId,
    text,
    body,
    cfi,
    sectionIndex: count(value.sectionIndex, 0),
    ...(chapterTitle ? { chapterTitle } : {}),
    page: count(value.page, 1),
  };
}

/** The stored form of a chunk of `bookHash` at `cfi`. */
export function toChunkRecord(bookHash: string, chunk: SectionChunk, cfi: string | null): SearchChunkRecord {
  return {
    key: chunkRecordKey(bookHash, chunk.id),
    bookHash,
    chunkId: chunk.id,
    text: chunk.text,
    body: chunk.body,
    cfi,
    sectionIndex: chunk.sectionIndex,
    ...(chunk.chapterTitle ? { chapterTitle: chunk.chapterTitle } : {}),
    page: chunk.page,
  };
}
