// The size of the canvases PDF pages are drawn into. A page's box is the
// document's to declare, and a box of 200,000 points square at scale 1 would
// ask for a canvas of gigabytes: the engine then fails the page or the tab.

/** Most pixels a page's canvas gets: 4096 × 4096, 64 MB of colour, sharp at any normal zoom. */
export const MAX_CANVAS_PIXELS = 4096 * 4096;
/** Longest side a canvas may have; browsers refuse or blank longer ones. */
export const MAX_CANVAS_SIDE = 16_384;

/**
 * The scale to draw a page of `width` × `height` (at scale 1) at: `scale`,
 * or less when that would pass either bound. The page is still shown at
 * `scale`; only its pixels are fewer.
 */
export function boundedScale(width: number, height: number, scale: number): number {
  const wanted = Number.isFinite(scale) && scale > 0 ? scale : 1;
  if (!(width > 0 && height > 0) || !Number.isFinite(width * height)) return wanted;
  return Math.min(
    wanted,
    Math.sqrt(MAX_CANVAS_PIXELS / (width * height)),
    MAX_CANVAS_SIDE / width,
    MAX_CANVAS_SIDE / height,
  );
}
