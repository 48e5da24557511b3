// Annotation overlay records: the fixed palette and the style names the
// overlay drawer knows.

import type { AnnotationOverlay, AnnotationStyle } from './types';

export const HIGHLIGHT_COLORS = {
  red: '#ef4444',
  yellow: '#eab308',
  green: '#22c55e',
  blue: '#3b82f6',
  violet: '#8b5cf6',
} as const;

export const DEFAULT_ANNOTATION_COLOR = HIGHLIGHT_COLORS.yellow;

const STYLES: readonly AnnotationStyle[] = ['highlight', 'underline', 'squiggly', 'strikethrough'];

export function normalizeAnnotationStyle(style: unknown): AnnotationStyle {
  return STYLES.includes(style as AnnotationStyle) ? (style as AnnotationStyle) : 'highlight';
}

/** An overlay record from stored or received data; null without a usable CFI. */
export function normalizeAnnotationOverlay(raw: unknown): AnnotationOverlay | null {
  if (typeof raw !== 'object' || raw === null) return null;
  const r = raw as Record<string, unknown>;
  if (typeof r.cfi !== 'string' || !r.cfi.startsWith('epubcfi(')) return null;
  const color =
    typeof r.color === 'string' && r.color.trim() !== '' && r.color.length < 64 ? r.color : DEFAULT_ANNOTATION_COLOR;
  return { cfi: r.cfi, style: normalizeAnnotationStyle(r.style), color };
}
