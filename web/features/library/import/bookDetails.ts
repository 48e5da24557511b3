// What import reads from a stored book: its metadata through the headless
// book engine, overridden by the ComicInfo.xml a comic carries, and its cover.

import type { HeadlessBook } from '@ovra/renderer';
import { type ImportMetadata, readBlobBytes, readComicInfoBytes } from '../../../core/bookImport';
import { BookRefusedError } from './bookRefusedError';

export type OpenHeadlessBook = (file: File) => Promise<HeadlessBook>;

export interface BookDetails {
  metadata?: ImportMetadata;
  cover?: Blob;
}

// The engine is large; import loads it on first use.
export const openHeadlessBook: OpenHeadlessBook = async (file) =>
  (await import('@ovra/renderer')).createHeadlessBook(file, { pdfBaseUrl: '/pdfjs/' });

/** ComicInfo.xml of a ZIP-based book, or undefined. */
export async function readComicInfo(file: Blob): Promise<ImportMetadata | undefined> {
  const head = new Uint8Array(await file.slice(0, 4).arrayBuffer());
  if (head.length < 4 || head[0] !== 0x50 || head[1] !== 0x4b) return undefined;
  return readComicInfoBytes(await readBlobBytes(file));
}

/**
 * Metadata and cover in one opening of the book. The engine is always
 * released; an engine failure leaves neither, and ComicInfo.xml still counts.
 */
export async function readBookDetails(file: File, open: OpenHeadlessBook = openHeadlessBook): Promise<BookDetails> {
  const details: BookDetails = {};
  let book: HeadlessBook | undefined;
  try {
    book = await open(file);
    details.metadata = { ...book.metadata };
    details.cover = (await book.getCover().catch(() => null)) ?? undefined;
  } catch {
    // A book the engine cannot read still imports, titled by its file name.
  } finally {
    book?.destroy();
  }
  const comic = await readComicInfo(file).catch(() => undefined);
  if (comic) details.metadata = { ...details.metadata, title: '', author: '', ...comic };
  return details;
}

/**
 * As `readBookDetails`, but a file the engine cannot open is refused rather
 * than stored under its file name: for a file the user asked to read now,
 * where a library entry that does not open would only be in the way.
 */
export async function readOpenableBookDetails(
  file: File,
  open: OpenHeadlessBook = openHeadlessBook,
): Promise<BookDetails> {
  let opened = false;
  const details = await readBookDetails(file, async (book) => {
    const headless = await open(book);
    opened = true;
    return headless;
  });
  if (!opened) throw new BookRefusedError('library.bookUnreadable');
  return details;
}

export async function readBookMetadata(file: File, open?: OpenHeadlessBook): Promise<ImportMetadata | undefined> {
  return (await readBookDetails(file, open)).metadata;
}
