// The book engine: the only door through which the app reaches the renderer.

/// <reference path="./foliate.d.ts" />

export { openBook } from './openBook';
export { createHeadlessBook } from './headless';
export {
  DEFAULT_LAYOUT_CONFIG,
  DEFAULT_THEME,
  buildLayoutStyleSheet,
  mergeLayoutConfig,
  resolveLayoutConfig,
} from './layoutConfig';
export {
  DEFAULT_ANNOTATION_COLOR,
  HIGHLIGHT_COLORS,
  normalizeAnnotationStyle,
  normalizeAnnotationOverlay,
} from './annotations';
export { cfiNodeFilter } from './nodeFilters';
export { compareCfi } from './cfi';
export { BookOpenError, MarkupError, NavigationError } from './errors';
export { FILE_NOT_FOUND, FILE_TYPE_NOT_SUPPORTED } from './formats';
export * from './markers';
export type * from './types';
export type * from './bridgeTypes';
export type * from './mediaOverlayTypes';
