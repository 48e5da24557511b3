// The handle's members for tools a layout does not have: each answers
// "nothing here" the way its caller expects.

import type { LayoutParts } from './bookSession';

type TextTools = Pick<
  LayoutParts,
  | 'setConfig'
  | 'requestedFlow'
  | 'selectReadingWord'
  | 'stepWordCursor'
  | 'extractText'
  | 'extractSectionBlocks'
  | 'cfisForSection'
>;
type PageTools = Pick<LayoutParts, 'setMangaLayout' | 'getCurrentPageImage'>;
type ComicPages = Pick<LayoutParts, 'getComicPageBlobs' | 'getComicPageRects' | 'getVisibleComicPages'>;
type PdfPages = Pick<LayoutParts, 'getVisiblePdfPages' | 'getPdfPageImage' | 'getPdfPageRegionImage'>;

/** Fixed-layout pages have no text flow to style, select or extract. */
export const noTextTools = (): TextTools => ({
  setConfig: async () => undefined,
  requestedFlow: () => null,
  selectReadingWord: () => null,
  stepWordCursor: () => null,
  extractText: async function* () {},
  extractSectionBlocks: async () => [],
  cfisForSection: async (_index, spans) => (spans ?? []).map(() => null),
});

/** Reflowable text has no pages to lay out as spreads or to capture. */
export const noPageTools = (): PageTools => ({
  setMangaLayout: async () => undefined,
  getCurrentPageImage: async () => null,
});

export const noComicPages = (): ComicPages => ({
  getComicPageBlobs: async () => [],
  getComicPageRects: () => [],
  getVisibleComicPages: async () => [],
});

export const noPdfPages = (): PdfPages => ({
  getVisiblePdfPages: () => [],
  getPdfPageImage: async () => null,
  getPdfPageRegionImage: async () => null,
});
