// Capture of what fixed-layout books show: where each displayed page sits on
// screen, and comic page images with their on-screen boxes.

import type { ComicPageBox } from './types';

export interface DisplayedPage {
  index: number;
  doc: Document;
}

/** The box of the frame showing `doc`, in top-level coordinates. */
export const frameBox = (doc: Document) => doc.defaultView?.frameElement?.getBoundingClientRect() ?? null;

export function comicPageRects(pages: readonly DisplayedPage[]): ComicPageBox[] {
  const out: ComicPageBox[] = [];
  try {
    for (const { doc } of pages) {
      const img = doc.querySelector('img');
      const src = img?.getAttribute('src');
      const frame = frameBox(doc);
      if (!img || !src || !frame?.width || !frame.height) continue;
      const win = doc.defaultView as Window;
      const sx = frame.width / (win.innerWidth || frame.width);
      const sy = frame.height / (win.innerHeight || frame.height);
      const b = img.getBoundingClientRect();
      out.push({
        key: src,
        rect: { x: frame.left + b.left * sx, y: frame.top + b.top * sy, width: b.width * sx, height: b.height * sy },
      });
    }
  } catch {
    return [];
  }
  return out;
}

export async function fetchBlob(src: string): Promise<Blob | null> {
  try {
    const res = await fetch(src);
    return res.ok ? await res.blob() : null;
  } catch {
    return null;
  }
}
