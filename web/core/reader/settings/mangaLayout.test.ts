import { describe, expect, it } from 'vitest';
import {
  DEFAULT_MANGA_SETTINGS,
  loadMangaSettings,
  MANGA_SETTINGS_KEY,
  mangaEngineLayout,
  mangaNeedsReopen,
  normalizeMangaSettings,
  resolveMangaDir,
  saveMangaSettings,
} from './mangaLayout';
import { memoryStorage } from './testing';

describe('comic layout', () => {
  it.each<[string, unknown, Partial<typeof DEFAULT_MANGA_SETTINGS>]>([
    [
      'keeps listed values',
      { mode: 'webtoon', direction: 'rtl', spread: 'double', fit: 'page', background: 'white' },
      { mode: 'webtoon', direction: 'rtl', spread: 'double', fit: 'page', background: 'white' },
    ],
    ['drops unlisted values', { mode: 'scroll', direction: 'up', spread: 3, fit: null, background: '#fff' }, {}],
    ['keeps a non-empty OCR language', { ocrLang: ' kor ' }, { ocrLang: 'kor' }],
    ['refuses an empty or overlong OCR language', { ocrLang: '  ' }, {}],
    ['translates only when stored as true', { translate: 'true' }, {}],
    ['translates when stored as true', { translate: true }, { translate: true }],
    ['reads a non-record as the defaults', 'paged', {}],
  ])('normalising %s', (_, raw, expected) => {
    expect(normalizeMangaSettings(raw)).toEqual({ ...DEFAULT_MANGA_SETTINGS, ...expected });
  });

  it.each<[string, 'auto' | 'single' | 'double', 'width' | 'page', boolean, object]>([
    ['auto', 'auto', 'width', false, { dir: 'ltr', spread: 'auto', zoom: 'fit-width' }],
    ['auto', 'single', 'page', true, { dir: 'rtl', spread: 'none', zoom: 'fit-page' }],
    ['ltr', 'double', 'width', true, { dir: 'ltr', spread: 'both', zoom: 'fit-width' }],
    ['rtl', 'auto', 'page', false, { dir: 'rtl', spread: 'auto', zoom: 'fit-page' }],
  ])('direction %s, spread %s, fit %s (book right to left: %s) maps to %o', (direction, spread, fit, rtl, engine) => {
    const layout = normalizeMangaSettings({ direction, spread, fit });
    expect(mangaEngineLayout(layout, rtl)).toEqual(engine);
    expect(resolveMangaDir(layout, rtl)).toBe((engine as { dir: string }).dir);
  });

  it('re-lays the pages for a new spread or direction, and only zooms for a new fit', () => {
    const single = normalizeMangaSettings({ spread: 'single' });
    expect(mangaNeedsReopen(single, { ...single, spread: 'double' })).toBe(true);
    expect(mangaNeedsReopen(single, { ...single, direction: 'rtl' })).toBe(true);
    expect(mangaNeedsReopen(single, { ...single, fit: 'page' })).toBe(false);
    expect(mangaNeedsReopen(single, { ...single, background: 'white', mode: 'webtoon' })).toBe(false);
  });

  it('loads the book’s layout, else the last used, and saves both', () => {
    const storage = memoryStorage({ [MANGA_SETTINGS_KEY]: '{"fit":"page"}' });
    expect(loadMangaSettings(storage, 'h1').fit).toBe('page');
    saveMangaSettings(storage, 'h1', { ...DEFAULT_MANGA_SETTINGS, spread: 'double' });
    expect(loadMangaSettings(storage, 'h1')).toMatchObject({ spread: 'double', fit: 'width' });
    expect(loadMangaSettings(storage, 'h2').spread).toBe('double');
    expect(loadMangaSettings(memoryStorage({ [`${MANGA_SETTINGS_KEY}:h1`]: '{' }), 'h1')).toEqual(
      DEFAULT_MANGA_SETTINGS,
    );
  });
});
