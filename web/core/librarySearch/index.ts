export {
  BM25_B,
  BM25_K1,
  bm25Search,
  bm25Tokens,
  buildBm25Index,
  type Bm25Document,
  type Bm25Hit,
  type Bm25Index,
} from './bm25';
export {
  DEFAULT_CHUNK_OPTIONS,
  chunkSection,
  resolveChunkOptions,
  type ChunkOptions,
  type ChunkedSection,
  type SectionChunk,
} from './chunkSection';
export { compareCfi } from './compareCfi';
export { coverGradient } from './coverGradient';
export { inProgress } from './inProgress';
export {
  DEFAULT_SNIPPET_RADIUS,
  chunkMatchesPhrases,
  ftsRankingText,
  ftsSnippet,
  isEmptyFtsQuery,
  parseFtsQuery,
  snippetNeedle,
  type FtsQuery,
  type FtsSnippet,
} from './query';
export {
  MAX_STORED_CHUNK_CHARS,
  SEARCH_INDEX_ERRORS,
  SEARCH_INDEX_STATUSES,
  chunkRecordKey,
  resolveSearchChunk,
  resolveSearchIndexMeta,
  toChunkRecord,
  type SearchChunkRecord,
  type SearchIndexError,
  type SearchIndexMeta,
  type SearchIndexStatus,
} from './records';
export {
  LIBRARY_SEARCH_LANG,
  MAX_HITS_PER_BOOK,
  buildLibrarySearchIndex,
  compareReadingOrder,
  hitExcerpt,
  searchLibrary,
  type BookHits,
  type LibrarySearchIndex,
  type LibrarySearchOptions,
  type LibrarySearchResult,
  type LibrarySearchSort,
  type SearchHit,
} from './searchLibrary';
