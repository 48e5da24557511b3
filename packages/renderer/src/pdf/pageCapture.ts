// Snapshots of displayed PDF pages: their canvas, text spans and image
// boxes, keyed by their text, and images of a page or a region of it.

import { frameBox, type DisplayedPage } from '../capture';
import { PDF_IMAGES_ATTR } from '../markers';
import type { ImageBox, PdfPageSnapshot } from '../types';
import { pdfPageKey } from './pageKey';

function storedImageBoxes(doc: Document): ImageBox[] {
  try {
    const raw = JSON.parse(doc.documentElement.getAttribute(PDF_IMAGES_ATTR) ?? '[]');
    if (!Array.isArray(raw)) return [];
    return raw
      .filter((b) => b && [b.x, b.y, b.w, b.h].every((n) => typeof n === 'number' && Number.isFinite(n)))
      .map(({ x, y, w, h }) => ({ x, y, w, h }));
  } catch {
    return [];
  }
}

export function visiblePdfPages(pages: readonly DisplayedPage[], currentIndex: number): PdfPageSnapshot[] {
  const out: PdfPageSnapshot[] = [];
  try {
    for (const { doc } of pages) {
      const canvas = doc.querySelector('#canvas canvas');
      const textLayer = doc.querySelector('.textLayer');
      const frame = frameBox(doc);
      if (!canvas || !textLayer || !frame?.width || !frame.height) continue;
      const win = doc.defaultView as Window;
      const sx = frame.width / (win.innerWidth || frame.width);
      const sy = frame.height / (win.innerHeight || frame.height);
      const c = canvas.getBoundingClientRect();
      const spans: PdfPageSnapshot['spans'] = [];
      for (const span of Array.from(textLayer.querySelectorAll('span'))) {
        const text = (span.textContent ?? '').replace(/\s+/g, ' ');
        if (text.trim() === '') continue;
        const b = span.getBoundingClientRect();
        if (!b.width || !b.height) continue;
        spans.push({ text, x: b.left - c.left, y: b.top - c.top, w: b.width, h: b.height });
      }
      out.push({
        key: pdfPageKey(
          spans.map((s) => s.text),
          currentIndex,
        ),
        rect: { x: frame.left + c.left * sx, y: frame.top + c.top * sy, width: c.width * sx, height: c.height * sy },
        width: c.width,
        height: c.height,
        spans,
        images: storedImageBoxes(doc),
      });
    }
  } catch {
    return [];
  }
  return out;
}

export function pdfCanvasFor(
  pages: readonly DisplayedPage[],
  currentIndex: number,
  key: string,
): HTMLCanvasElement | null {
  const snaps = visiblePdfPages(pages, currentIndex);
  const i = snaps.findIndex((s) => s.key === key);
  if (i < 0) return null;
  const withCanvas = pages.filter(
    ({ doc }) => doc.querySelector('#canvas canvas') && doc.querySelector('.textLayer') && frameBox(doc)?.width,
  );
  return (withCanvas[i]?.doc.querySelector('#canvas canvas') as HTMLCanvasElement | null) ?? null;
}

export const canvasBlob = (canvas: HTMLCanvasElement): Promise<Blob | null> =>
  new Promise((ok) => {
    try {
      canvas.toBlob((b) => ok(b), 'image/png');
    } catch {
      ok(null);
    }
  });

/** A crop of a canvas; region fractions are multiplied by its size and rounded. */
export function cropRect(
  width: number,
  height: number,
  region: ImageBox,
): { x: number; y: number; w: number; h: number } | null {
  if (![region?.x, region?.y, region?.w, region?.h].every((n) => typeof n === 'number' && Number.isFinite(n)))
    return null;
  const x = Math.round(region.x * width);
  const y = Math.round(region.y * height);
  const w = Math.round(region.w * width);
  const h = Math.round(region.h * height);
  return w > 0 && h > 0 ? { x, y, w, h } : null;
}

export async function cropCanvas(canvas: HTMLCanvasElement, region: ImageBox): Promise<Blob | null> {
  const r = cropRect(canvas.width, canvas.height, region);
  if (!r) return null;
  const out = canvas.ownerDocument.createElement('canvas');
  out.width = r.w;
  out.height = r.h;
  out.getContext('2d')?.drawImage(canvas, r.x, r.y, r.w, r.h, 0, 0, r.w, r.h);
  return canvasBlob(out);
}
