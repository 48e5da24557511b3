import { BOOT_ATTRIBUTE } from './bootMarkup';

// A window that is not on screen paints no frames; the app must load anyway.
const FIRST_PAINT_TIMEOUT_MS = 100;

type FrameWindow = Pick<Window, 'requestAnimationFrame' | 'setTimeout'>;

export function hasBootPicture(doc: Pick<Document, 'querySelector'>): boolean {
  return doc.querySelector(`[${BOOT_ATTRIBUTE}]`) !== null;
}

// Resolves once the frame after this call has been painted: a task queued
// from inside a frame callback runs after that frame's paint.
export function afterFirstPaint(win: FrameWindow, timeoutMs = FIRST_PAINT_TIMEOUT_MS): Promise<void> {
  return new Promise((resolve) => {
    win.requestAnimationFrame(() => win.setTimeout(resolve, 0));
    win.setTimeout(resolve, timeoutMs);
  });
}
