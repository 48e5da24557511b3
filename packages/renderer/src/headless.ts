// An invisible book for metadata and text: import, library search and the
// reading companion's index use it.

import { isPrePaginated } from './engine';
import { normalizeBookMetadata } from './metadata';
import { openBookFile } from './openFile';
import { pdfBookMaker } from './pdf/loader';
import { cfisForSection, extractSectionBlocks, getBookCover } from './textExtraction';
import type { HeadlessBook, HeadlessBookOptions } from './types';

export const HIDDEN_CONTAINER_STYLE =
  'position:fixed;left:-99999px;top:0;width:1px;height:1px;overflow:hidden;visibility:hidden;pointer-events:none;';

export async function createHeadlessBook(file: File | Blob, options: HeadlessBookOptions = {}): Promise<HeadlessBook> {
  const named = file instanceof File ? file : new File([file], 'book.epub', { type: file.type });
  const container = document.createElement('div');
  container.setAttribute('aria-hidden', 'true');
  container.setAttribute('style', HIDDEN_CONTAINER_STYLE);
  document.body.append(container);
  let book: Awaited<ReturnType<typeof openBookFile>>;
  try {
    book = await openBookFile(named, { makePDF: pdfBookMaker(options.pdfBaseUrl) });
  } catch (e) {
    container.remove();
    throw e;
  }
  const metadata = normalizeBookMetadata(book.metadata);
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
        // Closing is best effort; the container goes regardless.
      }
      container.remove();
    },
  };
}
