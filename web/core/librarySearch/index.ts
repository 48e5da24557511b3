export {
  BM25_B,
  BM25_K1,
  bm25Idf,
  bm25LengthNorm,
  bm25Search,
  bm25TermScore,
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
export {
  BookTermsBuilder,
  LIBRARY_SEARCH_LANG,
  bookTermsOf,
  countTokens,
  resolveBookTerms,
  toBookTermsRecord,
  type BookTerms,
  type BookTermsRecord,
} from './bookTerms';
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
export { buildLibrarySearchIndex, findTerm, type IndexedBook, type LibrarySearchIndex } from './libraryIndex';
export {
  MAX_CHUNKS_PER_BOOK,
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
  MAX_HITS_PER_BOOK,
  bookHitList,
  compareReadingOrder,
  hitExcerpt,
  searchLibrary,
  type BookHits,
  type LibrarySearchOptions,
  type LibrarySearchResult,
  type LibrarySearchSort,
  type SearchHit,
} from './searchLibrary';
