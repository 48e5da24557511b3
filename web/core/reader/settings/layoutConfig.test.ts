import { buildLayoutStyleSheet, resolveLayoutConfig } from '@ovra/renderer';
import { describe, expect, it } from 'vitest';
import { buildLayoutConfig } from './layoutConfig';
import { changeViewSetting, resolveViewSettings } from './resolveViewSettings';
import { READER_THEMES } from './readerThemes';
import { DEFAULT_VIEW_SETTINGS } from './viewSettings';

describe('buildLayoutConfig', () => {
  it('leaves the flow and column count to the book until the reader picks them', () => {
    const fresh = buildLayoutConfig(resolveViewSettings({ flow: 'scrolled', maxColumnCount: 1 }));
    expect(fresh).not.toHaveProperty('flow');
    expect(fresh).not.toHaveProperty('maxColumnCount');
    // Picking the default is still a choice.
    const picked = changeViewSetting(
      changeViewSetting(DEFAULT_VIEW_SETTINGS, 'flow', 'paginated'),
      'maxColumnCount',
      1,
    );
    expect(buildLayoutConfig(picked)).toMatchObject({ flow: 'paginated', maxColumnCount: 1 });
  });

  it('gives the resolved theme, animation and texts, and keeps screen-only fields out', () => {
    const settings = resolveViewSettings({ themeKey: 'dark', pagingAnimation: true, readingRulerEnabled: true });
    const config = buildLayoutConfig(settings);
    expect(config.theme).toEqual(READER_THEMES.dark);
    expect(config.animated).toBe(true);
    for (const key of ['minFontSizePx', 'readingRulerEnabled', 'tapToTurn', 'showFooter', 'customUiCss', 'themeKey'])
      expect(config).not.toHaveProperty(key);
  });

  it.each<[string, string, string]>([
    ['', '', ''],
    ['@font-face { font-family: "A"; }', '', '@font-face { font-family: "A"; }'],
    ['', 'p { color: #333 }', 'p { color: #333 }'],
    ['@font-face { font-family: "A"; }', 'p { color: #333 }', '@font-face { font-family: "A"; }\np { color: #333 }'],
  ])('joins face rules %j and content style %j', (faces, css, extra) => {
    expect(buildLayoutConfig(resolveViewSettings({ customContentCss: css }), faces).extraCss).toBe(extra);
  });

  it('reaches the section style sheet with the chosen colours, size and font, and clears a removed font', () => {
    const settings = resolveViewSettings({
      themeKey: 'sepia',
      fontSizePx: 24,
      fontFamily: '"My Font"',
      backgroundImage: '',
    });
    const sheet = buildLayoutStyleSheet(resolveLayoutConfig(buildLayoutConfig(settings)));
    expect(sheet).toContain('color: #5b4636; background: #f4ecd8;');
    expect(sheet).toContain('font-size: 24px;');
    expect(sheet).toContain('font-family: "My Font" !important;');
    const cleared = resolveLayoutConfig({
      ...buildLayoutConfig(settings),
      ...buildLayoutConfig(DEFAULT_VIEW_SETTINGS),
    });
    expect(buildLayoutStyleSheet(cleared)).not.toContain('My Font');
  });
});
