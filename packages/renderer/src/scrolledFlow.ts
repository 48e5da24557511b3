// Measures of the scrolled flow, where a section is one long strip scrolled
// through rather than a row of pages.

/** Where the scrolled strip is: `start` of `viewSize` at the top of a view `size` long. */
export interface StripPosition {
  start: number;
  size: number;
  viewSize: number;
}

/** The part of the section on screen, as a fraction of it. */
export function scrolledVisiblePart({ start, size, viewSize }: StripPosition): number {
  if (!(viewSize > 0) || !(size > 0)) return 0;
  const shown = Math.min(size, viewSize - Math.max(0, start));
  return Math.min(1, Math.max(0, shown / viewSize));
}

/**
 * How far to scroll (forward positive) to bring a point `offset` past the
 * middle of the view there, within the room the strip leaves. The renderer
 * moves to the adjacent section instead of scrolling once it is at either
 * end (within 2 px of the far one), so that is no room; less than a pixel is
 * no scroll.
 */
export function scrollToMiddleDistance(offset: number, { start, size, viewSize }: StripPosition): number {
  const after = viewSize - (start + size);
  const room = offset > 0 ? (after > 2 ? after : 0) : Math.max(0, start);
  const distance = Math.sign(offset) * Math.min(Math.abs(offset), room);
  return Math.abs(distance) < 1 ? 0 : distance;
}

/**
 * How far the middle of `el`, inside a section frame, lies past the middle
 * of `view` in reading order: down for horizontal text, left for vertical.
 */
export function offsetFromMiddle(el: Element, view: Element, vertical: boolean): number {
  const frame = el.ownerDocument.defaultView?.frameElement?.getBoundingClientRect();
  const box = el.getBoundingClientRect();
  const v = view.getBoundingClientRect();
  const x = (frame?.left ?? 0) + box.left + box.width / 2;
  const y = (frame?.top ?? 0) + box.top + box.height / 2;
  return vertical ? v.left + v.width / 2 - x : y - (v.top + v.height / 2);
}
