// An invisible book for metadata and text: import, library search and the
// reading companion's index use it. Its section documents are parsed on
// demand and never displayed, so it puts nothing into the page.

import { isPrePaginated } from './engine';
import { normalizeBookMetadata } from './metadata';
import { packageDocumentOf } from './packageText';
import { openBookFile } from './openFile';
import { pdfBookMaker } from './pdf/loader';
import { cfisForSection, extractSectionBlocks, getBookCover } from './textExtraction';
import type { HeadlessBook, HeadlessBookOptions } from './types';

export async function createHeadlessBook(file: File | Blob, options: HeadlessBookOptions = {}): Promise<HeadlessBook> {
  const named = file instanceof File ? file : new File([file], 'book.epub', { type: file.type });
  const book = await openBookFile(named, { makePDF: pdfBookMaker(options.pdfBaseUrl) });
  const metadata = normalizeBookMetadata(book.metadata, packageDocumentOf(book));
  return {
    metadata,
    isFixedLayout: isPrePaginated(book),
    sectionCount: book.sections.length,
    extractSectionBlocks: (index) => extractSectionBlocks(book, index),
    cfisForSection: (index, spans) => cfisForSection(book, index, spans),
    getCover: () => getBookCover(book),
    destroy() {
      try {
        book.destroy?.();
      } catch {
        // Closing is best effort.
      }
    },
  };
}
