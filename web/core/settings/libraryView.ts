// How the library's book list and its home page are laid out.
import { clamp, coerceDistinctStrings, coerceMember, isPlainObject, toFiniteNumber } from './values';

export const LIBRARY_SORT_KEYS = [
  'updated',
  'created',
  'published',
  'title',
  'author',
  'series',
  'progress',
  'finished',
  'format',
] as const;
export type LibrarySortKey = (typeof LIBRARY_SORT_KEYS)[number];
export const LIBRARY_SORT_ORDERS = ['asc', 'desc'] as const;
export type LibrarySortOrder = (typeof LIBRARY_SORT_ORDERS)[number];
export const LIBRARY_GROUP_MODES = ['none', 'author', 'series', 'format', 'status', 'language'] as const;
export type LibraryGroupMode = (typeof LIBRARY_GROUP_MODES)[number];
export const LIBRARY_VIEW_MODES = ['grid', 'list'] as const;
export type LibraryViewMode = (typeof LIBRARY_VIEW_MODES)[number];
export const COVER_FITS = ['crop', 'fit'] as const;
export type CoverFit = (typeof COVER_FITS)[number];
export const HOME_DENSITIES = ['comfortable', 'compact'] as const;
export type HomeDensity = (typeof HOME_DENSITIES)[number];
export const HOME_SHELF_LAYOUTS = ['carousel', 'grid'] as const;
export type HomeShelfLayout = (typeof HOME_SHELF_LAYOUTS)[number];

export const LIBRARY_COLUMNS_MIN = 3;
export const LIBRARY_COLUMNS_MAX = 8;
export const HOME_COLUMNS_MAX = 12;

export interface LibraryViewSettings {
  sortKey: LibrarySortKey;
  sortOrder: LibrarySortOrder;
  groupBy: LibraryGroupMode;
  viewMode: LibraryViewMode;
  /** 0 lets the layout choose. */
  columns: number;
  coverFit: CoverFit;
}

export const DEFAULT_LIBRARY_VIEW_SETTINGS: LibraryViewSettings = {
  sortKey: 'updated',
  sortOrder: 'desc',
  groupBy: 'none',
  viewMode: 'grid',
  columns: 0,
  coverFit: 'crop',
};

export interface HomeSettings {
  hiddenBlocks: string[];
  blockOrder: string[];
  filterLanguages: string[];
  density: HomeDensity;
  shelfLayout: HomeShelfLayout;
  coverFit: CoverFit;
  columns: number;
}

export const DEFAULT_HOME_SETTINGS: HomeSettings = {
  hiddenBlocks: [],
  blockOrder: [],
  filterLanguages: [],
  density: 'comfortable',
  shelfLayout: 'carousel',
  coverFit: 'crop',
  columns: 0,
};

/** 0 (automatic) stays 0; other numbers are rounded and clamped; a non-number is automatic. */
export function coerceColumns(value: unknown, max: number): number {
  const number = toFiniteNumber(value);
  if (number === undefined) return 0;
  const rounded = Math.round(number);
  return rounded === 0 ? 0 : clamp(rounded, LIBRARY_COLUMNS_MIN, max);
}

export function resolveLibraryViewSettings(value: unknown): LibraryViewSettings {
  const stored = isPlainObject(value) ? value : {};
  const d = DEFAULT_LIBRARY_VIEW_SETTINGS;
  return {
    sortKey: coerceMember(LIBRARY_SORT_KEYS, stored.sortKey, d.sortKey),
    sortOrder: coerceMember(LIBRARY_SORT_ORDERS, stored.sortOrder, d.sortOrder),
    groupBy: coerceMember(LIBRARY_GROUP_MODES, stored.groupBy, d.groupBy),
    viewMode: coerceMember(LIBRARY_VIEW_MODES, stored.viewMode, d.viewMode),
    columns: coerceColumns(stored.columns, LIBRARY_COLUMNS_MAX),
    coverFit: coerceMember(COVER_FITS, stored.coverFit, d.coverFit),
  };
}

export function resolveHomeSettings(value: unknown): HomeSettings {
  const stored = isPlainObject(value) ? value : {};
  const d = DEFAULT_HOME_SETTINGS;
  return {
    hiddenBlocks: coerceDistinctStrings(stored.hiddenBlocks),
    blockOrder: coerceDistinctStrings(stored.blockOrder),
    filterLanguages: coerceDistinctStrings(stored.filterLanguages),
    density: coerceMember(HOME_DENSITIES, stored.density, d.density),
    shelfLayout: coerceMember(HOME_SHELF_LAYOUTS, stored.shelfLayout, d.shelfLayout),
    coverFit: coerceMember(COVER_FITS, stored.coverFit, d.coverFit),
    columns: coerceColumns(stored.columns, HOME_COLUMNS_MAX),
  };
}
