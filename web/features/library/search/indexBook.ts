// Puts a library book's text into the search index: the book is opened with
// the headless engine, each section's text blocks are chunked and every chunk
// is stored with the CFI of its range.

import { type HeadlessBook, createHeadlessBook } from '@ovra/renderer';
import type { BookFormat, BookRecord } from '../../../core/library';
import {
  BookTermsBuilder,
  MAX_CHUNKS_PER_BOOK,
  type SearchChunkRecord,
  type SearchIndexMeta,
  chunkSection,
  toChunkRecord,
} from '../../../core/librarySearch';
import type { LibrarySearchStore } from './searchStore';

/** The fields of a book record that indexing reads. */
export type IndexableBook = Pick<BookRecord, 'hash' | 'format' | 'primaryLanguage'>;

const FILE_EXTENSIONS: Partial<Record<BookFormat, string>> = {
  EPUB: 'epub',
  MOBI: 'mobi',
  AZW: 'azw',
  AZW3: 'azw3',
  FB2: 'fb2',
  FBZ: 'fb2.zip',
  TXT: 'txt',
  MD: 'md',
};

/** The engine detects some formats by name: the stored file goes in as "book." plus its format's extension. */
export const bookFileName = (format: BookFormat) => `book.${FILE_EXTENSIONS[format] ?? 'epub'}`;

export interface IndexBookDeps {
  store: Pick<LibrarySearchStore, 'saveIndex'>;
  readBookFile(hash: string): Promise<Blob | undefined>;
  /** The headless engine; replaced in tests. */
  openHeadless?: (file: File) => Promise<HeadlessBook>;
  now?: () => number;
  /** Gives the page a turn between sections; a zero timeout when not given. */
  pause?: () => Promise<void>;
}

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** Indexes one book and returns the meta it stored. Fails when the engine cannot open or read the file. */
export async function indexBook(book: IndexableBook, deps: IndexBookDeps): Promise<SearchIndexMeta> {
  const now = deps.now ?? Date.now;
  const meta = (status: SearchIndexMeta['status'], chunkCount: number): SearchIndexMeta => ({
    bookHash: book.hash,
    status,
    chunkCount,
    format: book.format,
    ...(book.primaryLanguage ? { primaryLanguage: book.primaryLanguage } : {}),
    indexedAt: now(),
  });
  const save = async (stored: SearchIndexMeta, chunks: readonly SearchChunkRecord[] = [], terms?: BookTermsBuilder) => {
    await deps.store.saveIndex(stored, chunks, (terms ?? new BookTermsBuilder(book.hash)).build());
    return stored;
  };

  if (book.format === 'AUDIO') return save(meta('empty', 0));
  const file = await deps.readBookFile(book.hash);
  if (!file) return save({ ...meta('error', 0), error: 'no-file' });

  const named = new File([file], bookFileName(book.format), { type: file.type });
  const headless = await (deps.openHeadless ?? createHeadlessBook)(named);
  try {
    if (headless.isFixedLayout) return save(meta('empty', 0));
    const terms = new BookTermsBuilder(book.hash);
    const chunks = await chunkBook(headless, book.primaryLanguage || 'en', terms, deps.pause ?? nextTask);
    return save(meta(chunks.length > 0 ? 'indexed' : 'empty', chunks.length), chunks, terms);
  } finally {
    headless.destroy();
  }
}

/**
 * The book's chunks with their CFIs, each counted into `terms` as it comes.
 * Counting a section's tokens takes a while, so the page gets a turn after each.
 */
async function chunkBook(
  headless: HeadlessBook,
  lang: string,
  terms: BookTermsBuilder,
  pause: () => Promise<void>,
): Promise<SearchChunkRecord[]> {
  const records: SearchChunkRecord[] = [];
  let offset = 0;
  for (let section = 0; section < headless.sectionCount && records.length < MAX_CHUNKS_PER_BOOK; section++) {
    const blocks = await headless.extractSectionBlocks(section);
    const { chunks, chars } = chunkSection(section, blocks, lang, offset);
    offset += chars;
    const kept = chunks.slice(0, MAX_CHUNKS_PER_BOOK - records.length);
    if (kept.length === 0) continue;
    const cfis = await headless.cfisForSection(
      section,
      kept.map(({ blockIndex, start, end }) => ({ blockIndex, start, end })),
    );
    kept.forEach((chunk, i) => {
      const record = toChunkRecord(terms.bookHash, chunk, cfis[i] ?? null);
      records.push(record);
      terms.add(record.chunkId, record.text);
    });
    await pause();
  }
  return records;
}

/** Formats shown page by page have no running text to search. */
const FIXED_LAYOUT_FORMATS: readonly BookFormat[] = ['PDF', 'CBZ'];

export interface BuildProgress {
  done: number;
  total: number;
}

export interface BuildLibraryIndexDeps extends IndexBookDeps {
  store: Pick<LibrarySearchStore, 'saveIndex' | 'allMeta'>;
  onProgress?: (progress: BuildProgress) => void;
  /** Stops before the next book once aborted. */
  signal?: AbortSignal;
}

export interface BuildResult {
  indexed: SearchIndexMeta[];
  /** Books whose indexing failed; each has an error meta stored. */
  failed: number;
}

/**
 * Indexes, one by one and in the given order, every book that is not fixed
 * layout and has no meta yet. A book that fails gets an "index-failed" meta,
 * so it is not tried again until the index is cleared, and the build goes on.
 */
export async function buildLibraryIndex(
  books: readonly IndexableBook[],
  deps: BuildLibraryIndexDeps,
): Promise<BuildResult> {
  const known = new Set((await deps.store.allMeta()).map((meta) => meta.bookHash));
  const todo = books.filter((book) => !FIXED_LAYOUT_FORMATS.includes(book.format) && !known.has(book.hash));
  const now = deps.now ?? Date.now;
  const result: BuildResult = { indexed: [], failed: 0 };
  deps.onProgress?.({ done: 0, total: todo.length });
  for (const [i, book] of todo.entries()) {
    if (deps.signal?.aborted) break;
    try {
      result.indexed.push(await indexBook(book, deps));
    } catch {
      result.failed++;
      await deps.store.saveIndex(
        {
          bookHash: book.hash,
          status: 'error',
          error: 'index-failed',
          chunkCount: 0,
          format: book.format,
          ...(book.primaryLanguage ? { primaryLanguage: book.primaryLanguage } : {}),
          indexedAt: now(),
        },
        [],
      );
    }
    deps.onProgress?.({ done: i + 1, total: todo.length });
  }
  return result;
}
