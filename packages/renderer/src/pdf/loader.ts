// The PDF adaptor, loaded on first use, bound to where its resources live.

import type { RendererBook } from '../bookTypes';
import { DEFAULT_PDF_RESOURCE_PATH } from './resourceNames.mjs';

export type PdfBookMaker = (file: Blob) => Promise<RendererBook>;

/** The absolute base URL, ending in a slash, of the renderer's resources; relative ones resolve against the page. */
export function resolvePdfBaseUrl(baseUrl: string | undefined, pageUrl: string): string {
  const url = new URL(baseUrl || DEFAULT_PDF_RESOURCE_PATH, pageUrl).href;
  return url.endsWith('/') ? url : `${url}/`;
}

/** Opens PDFs with the worker, character maps, fonts and layer styles served at `baseUrl`. */
export function pdfBookMaker(baseUrl?: string): PdfBookMaker {
  return async (file) => {
    const { makePDF } = await import('./makePDF');
    return makePDF(file, { baseUrl: resolvePdfBaseUrl(baseUrl, location.href) });
  };
}
