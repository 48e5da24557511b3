// The reading ruler: a band across the page that keeps the lines being read
// clear and dims the rest.

export const READING_RULER_COLORS = {
  transparent: null,
  yellow: '234,179,8',
  green: '34,197,94',
  blue: '59,130,246',
  rose: '244,63,94',
} as const;
export type ReadingRulerColorKey = keyof typeof READING_RULER_COLORS;

export const DEFAULT_READING_RULER = {
  lines: 2,
  position: 50,
  opacity: 0.4,
  color: 'yellow' as ReadingRulerColorKey,
};

/** The line height a fixed-layout page is measured with, having no text size of its own. */
export const FIXED_LAYOUT_RULER_LINE_PX = 28;
const MIN_BAND_PX = 16;

export interface RulerInput {
  lines: number;
  fontSizePx: number;
  lineHeight: number;
  fixedLayout: boolean;
}

export function rulerBandHeightPx({ lines, fontSizePx, lineHeight, fixedLayout }: RulerInput): number {
  const linePx = fixedLayout ? FIXED_LAYOUT_RULER_LINE_PX : Math.round(fontSizePx * lineHeight);
  return Math.max(MIN_BAND_PX, lines * linePx);
}

/** The shadow that dims everything outside the band; none for the transparent ruler. */
export function rulerShadow(color: ReadingRulerColorKey, opacity: number): string {
  const rgb = READING_RULER_COLORS[color];
  return rgb ? `0 0 0 100vmax rgba(${rgb},${opacity})` : 'none';
}

/** The band's centre, in percent of the pane, for a pointer at `clientY`. */
export function rulerPositionAt(clientY: number, paneTop: number, paneHeight: number): number {
  if (!(paneHeight > 0) || !Number.isFinite(clientY)) return DEFAULT_READING_RULER.position;
  const percent = ((clientY - paneTop) / paneHeight) * 100;
  return Math.round(Math.min(100, Math.max(0, percent)) * 10) / 10;
}
