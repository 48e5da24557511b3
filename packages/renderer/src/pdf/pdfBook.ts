// PDF books: the adaptor's pages shown as a fixed-layout book, captured as
// snapshots of their canvas with their text spans and image boxes.

import { openFixedLayoutBook, type PageCapture } from '../fixedLayout';
import { displayedPages } from '../session/bookSession';
import { noComicPages } from '../session/inertParts';
import type { BookHandle, OpenBookOptions } from '../types';
import { pdfBookMaker } from './loader';
import { canvasBlob, cropCanvas, pdfCanvasFor, visiblePdfPages } from './pageCapture';

const pdfPages: PageCapture = ({ engine }) => {
  const canvasFor = (key: string) => pdfCanvasFor(displayedPages(engine), engine.currentIndex(), key);
  return {
    async getCurrentPageImage() {
      const canvas = displayedPages(engine)[0]?.doc.querySelector<HTMLCanvasElement>('#canvas canvas');
      return canvas ? canvasBlob(canvas) : null;
    },
    getVisiblePdfPages: () => visiblePdfPages(displayedPages(engine), engine.currentIndex()),
    async getPdfPageImage(key) {
      const canvas = canvasFor(key);
      return canvas ? canvasBlob(canvas) : null;
    },
    async getPdfPageRegionImage(key, region) {
      const canvas = canvasFor(key);
      return canvas ? cropCanvas(canvas, region) : null;
    },
    ...noComicPages(),
  };
};

/** Opens a PDF with the renderer's resources served at `options.pdfBaseUrl`. */
export async function openPdfBook(file: Blob, options: OpenBookOptions): Promise<BookHandle> {
  const book = await pdfBookMaker(options.pdfBaseUrl)(file);
  return openFixedLayoutBook(book, options, pdfPages);
}
