import { describe, expect, it } from 'vitest';
import { EINK_THEME, READER_THEME_SWATCHES, READER_THEMES, resolveReaderTheme } from './readerThemes';

const choice = { themeKey: 'light', customThemeBg: '#fafafa', customThemeFg: '#1a1a1a', eink: false };

describe('resolveReaderTheme', () => {
  it.each<[string, string, boolean]>([
    ['#202020', '#202020', true],
    ['#808080', '#808080', false],
    ['#000', '#000', false], // three digits are not judged
  ])('a custom background %s is dark: %s', (bg, shown, dark) => {
    expect(resolveReaderTheme({ ...choice, themeKey: 'custom', customThemeBg: bg, customThemeFg: '#eeeeee' })).toEqual({
      fg: '#eeeeee',
      bg: shown,
      dark,
    });
  });

  it('shows named themes, falls back to light for unknown keys, and e-ink wins over all', () => {
    expect(resolveReaderTheme({ ...choice, themeKey: 'dark' })).toEqual(READER_THEMES.dark);
    expect(resolveReaderTheme({ ...choice, themeKey: 'nope' })).toEqual(READER_THEMES.light);
    expect(resolveReaderTheme({ ...choice, themeKey: 'dark', eink: true })).toEqual(EINK_THEME);
  });

  it('lists the swatches in theme order with their colours', () => {
    expect(READER_THEME_SWATCHES.map((s) => s.key)).toEqual(Object.keys(READER_THEMES));
    expect(READER_THEME_SWATCHES[2]).toEqual({ key: 'sepia', bg: '#f4ecd8', fg: '#5b4636' });
  });
});
