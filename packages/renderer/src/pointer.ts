// Pure decisions of pointer handling: drag or tap, and which zone was tapped.

import type { Rect, TapZone } from './types';

export const DRAG_THRESHOLD_PX = 10;
const LEFT_ZONE_END = 0.375;
const RIGHT_ZONE_START = 0.625;

export interface Point {
  x: number;
  y: number;
}

/** A pointer that travelled more than the threshold is a drag, never a tap. */
export function isDrag(down: Point, up: Point): boolean {
  return Math.hypot(up.x - down.x, up.y - down.y) > DRAG_THRESHOLD_PX;
}

/** Pointer position as fractions of the window; a zero size counts as 1. Not clamped. */
export function tapFractions(p: Point, width: number, height: number): Point {
  return { x: p.x / (width || 1), y: p.y / (height || 1) };
}

/**
 * Where a section frame's document sits in the top-level window. Fixed-layout
 * pages scale their frame with a transform while the document inside keeps
 * measuring in unscaled page pixels, so both an offset and a scale are needed.
 */
export interface FrameMapping {
  x: number;
  y: number;
  scaleX: number;
  scaleY: number;
}

export const UNMAPPED: FrameMapping = { x: 0, y: 0, scaleX: 1, scaleY: 1 };

/** A point in a frame's document, in top-level coordinates. */
export function pointToTop(p: Point, m: FrameMapping): Point {
  return { x: m.x + p.x * m.scaleX, y: m.y + p.y * m.scaleY };
}

/** A box in a frame's document, in top-level coordinates. */
export function rectToTop(r: Rect, m: FrameMapping): Rect {
  return { ...pointToTop(r, m), width: r.width * m.scaleX, height: r.height * m.scaleY };
}

export function tapZone(x: number): TapZone {
  const c = Math.min(1, Math.max(0, x));
  if (c < LEFT_ZONE_END) return 'left';
  if (c > RIGHT_ZONE_START) return 'right';
  return 'center';
}

export const INTERACTIVE_SELECTOR = 'a[href], button, input, select, textarea, label, [role="button"]';

export function isOnInteractive(target: EventTarget | null): boolean {
  const el =
    target && (target as Node).nodeType === 1 ? (target as Element) : ((target as Node | null)?.parentElement ?? null);
  return !!el?.closest(INTERACTIVE_SELECTOR);
}
