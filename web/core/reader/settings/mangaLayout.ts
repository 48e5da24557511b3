// How a comic is laid out: paged or as one long strip, its reading direction,
// single or double pages, the fit and the colour around the pages.
import { readStoredJson, type StringStorage, writeStoredJson } from './storedJson';

export interface MangaSettings {
  mode: 'paged' | 'webtoon';
  direction: 'auto' | 'ltr' | 'rtl';
  spread: 'auto' | 'single' | 'double';
  fit: 'width' | 'page';
  background: 'black' | 'white';
  ocrLang: string;
  translate: boolean;
}

export const DEFAULT_MANGA_SETTINGS: Readonly<MangaSettings> = {
  mode: 'paged',
  direction: 'auto',
  spread: 'auto',
  fit: 'width',
  background: 'black',
  ocrLang: 'jpn',
  translate: false,
};

export const MANGA_BACKGROUND_COLOR: Readonly<Record<MangaSettings['background'], string>> = {
  black: '#000000',
  white: '#ffffff',
};

export const MANGA_SETTINGS_KEY = 'ovra:manga';
const MAX_OCR_LANG_CHARS = 32;

const CHOICES = {
  mode: ['paged', 'webtoon'],
  direction: ['auto', 'ltr', 'rtl'],
  spread: ['auto', 'single', 'double'],
  fit: ['width', 'page'],
  background: ['black', 'white'],
} as const;

export function normalizeMangaSettings(raw: unknown): MangaSettings {
  const source = typeof raw === 'object' && raw !== null ? (raw as Record<string, unknown>) : {};
  const pick = <K extends keyof typeof CHOICES>(key: K): MangaSettings[K] =>
    ((CHOICES[key] as readonly unknown[]).includes(source[key])
      ? source[key]
      : DEFAULT_MANGA_SETTINGS[key]) as MangaSettings[K];
  const ocrLang = source.ocrLang;
  return {
    mode: pick('mode'),
    direction: pick('direction'),
    spread: pick('spread'),
    fit: pick('fit'),
    background: pick('background'),
    ocrLang:
      typeof ocrLang === 'string' && ocrLang.trim() !== '' && ocrLang.length <= MAX_OCR_LANG_CHARS
        ? ocrLang.trim()
        : DEFAULT_MANGA_SETTINGS.ocrLang,
    translate: source.translate === true,
  };
}

export function resolveMangaDir(layout: Pick<MangaSettings, 'direction'>, bookIsRtl: boolean): 'ltr' | 'rtl' {
  if (layout.direction === 'auto') return bookIsRtl ? 'rtl' : 'ltr';
  return layout.direction;
}

export function resolveMangaSpread(layout: Pick<MangaSettings, 'spread'>): 'none' | 'both' | 'auto' {
  return layout.spread === 'single' ? 'none' : layout.spread === 'double' ? 'both' : 'auto';
}

export function resolveMangaZoom(layout: Pick<MangaSettings, 'fit'>): 'fit-width' | 'fit-page' {
  return layout.fit === 'page' ? 'fit-page' : 'fit-width';
}

/** The engine's comic layout. The reading screen reads "auto" as left to right. */
export function mangaEngineLayout(layout: MangaSettings, bookIsRtl = false) {
  return {
    dir: resolveMangaDir(layout, bookIsRtl),
    spread: resolveMangaSpread(layout),
    zoom: resolveMangaZoom(layout),
  };
}

/** Whether going from `a` to `b` lays the pages out anew, rather than only zooming. */
export function mangaNeedsReopen(a: MangaSettings, b: MangaSettings): boolean {
  return a.direction !== b.direction || a.spread !== b.spread;
}

export function loadMangaSettings(storage: StringStorage | undefined, bookHash: string): MangaSettings {
  const stored =
    readStoredJson(storage, `${MANGA_SETTINGS_KEY}:${bookHash}`) ?? readStoredJson(storage, MANGA_SETTINGS_KEY);
  return normalizeMangaSettings(stored);
}

export function saveMangaSettings(storage: StringStorage | undefined, bookHash: string, layout: MangaSettings): void {
  writeStoredJson(storage, `${MANGA_SETTINGS_KEY}:${bookHash}`, layout);
  writeStoredJson(storage, MANGA_SETTINGS_KEY, layout);
}
