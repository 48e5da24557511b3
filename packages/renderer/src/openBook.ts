// Opens a book visibly inside a container and returns its handle. The file
// decides which kind of book it is: reflowable text, fixed-layout pages, or
// a PDF.

import { isPrePaginated } from './engine';
import { openFixedLayoutBook } from './fixedLayout';
import { openBookFile, readBookFormat } from './openFile';
import { openPdfBook } from './pdf/pdfBook';
import { openReflowableBook } from './reflowable';
import type { BookHandle, OpenBookOptions } from './types';

export async function openBook(options: OpenBookOptions): Promise<BookHandle> {
  const file =
    options.file instanceof File ? options.file : new File([options.file], 'book.epub', { type: options.file.type });
  if ((await readBookFormat(file)) === 'pdf') return openPdfBook(file, options);
  const book = await openBookFile(file);
  return isPrePaginated(book) ? openFixedLayoutBook(book, options) : openReflowableBook(book, options);
}
