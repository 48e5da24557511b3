// Where the PDF renderer's files live, and the adaptor loaded on first use.

import type { RendererBook } from './rendererBook';

let pdfBaseUrl: string | null = null;

/** Publishes the base URL of the PDF renderer's resources for every book opened after. */
export function publishPdfBaseUrl(url: string): void {
  pdfBaseUrl = url.endsWith('/') ? url : `${url}/`;
}

export function getPdfBaseUrl(): string | null {
  return pdfBaseUrl;
}

export async function loadMakePDF(file: Blob): Promise<RendererBook> {
  const { makePDF } = await import('./pdf/makePDF');
  return makePDF(file);
}
