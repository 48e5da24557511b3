import { describe, expect, it } from 'vitest';
import { READER_BACKGROUNDS } from './readerThemes';
import { changeViewSetting, resolveViewSettings, stepViewSetting } from './resolveViewSettings';
import { DEFAULT_VIEW_SETTINGS, type ViewSettings } from './viewSettings';

describe('resolveViewSettings', () => {
  // [field, stored value, resolved value]
  it.each<[keyof ViewSettings, unknown, unknown]>([
    // Numbers: wrong types and non-finite values give the default; others are clamped and stepped.
    ['fontSizePx', '20', 16],
    ['fontSizePx', Number.NaN, 16],
    ['fontSizePx', Number.POSITIVE_INFINITY, 16],
    ['fontSizePx', 1e308, 72],
    ['fontSizePx', -5, 8],
    ['fontSizePx', 17.4, 17],
    ['fontWeight', 451, 500],
    ['fontWeight', 1000, 900],
    ['paragraphMargin', 0.75, 0.8],
    ['wordSpacingPx', -3.3, -3.5],
    ['paragraphFocusDim', 0.33, 0.35],
    ['readingRulerOpacity', 0.26, 0.3],
    ['marginPx', 45, 44],
    ['maxBlockSizePx', 99999, 2400],
    // Enumerations, numeric ones included, take only their listed values.
    ['lineHeight', 1.5, 1.4],
    ['lineHeight', 1.8, 1.8],
    ['maxColumnCount', 3, 2],
    ['maxColumnCount', 1, 1],
    ['immersionThreshold', 6000, 6000],
    ['immersionThreshold', 4000, 3000],
    ['flow', 'scrolled', 'scrolled'],
    ['flow', 'scrolled-doc', 'paginated'],
    ['writingMode', 'vertical-rl', 'vertical-rl'],
    ['themeKey', 'sepia', 'sepia'],
    ['themeKey', 'custom', 'custom'],
    ['themeKey', 'toString', 'light'],
    ['readingRulerColor', 'red', 'yellow'],
    // Booleans only as booleans.
    ['justify', 'true', false],
    ['hyphenate', 0, true],
    ['tapToTurn', false, false],
    // Colours: hex only, so nothing else reaches a style sheet.
    ['customThemeBg', '#ABC', '#abc'],
    ['customThemeBg', '#202020', '#202020'],
    ['customThemeBg', '#12345', '#fafafa'],
    ['customThemeBg', 'red', '#fafafa'],
    ['customThemeBg', '#fff; } body { display: none', '#fafafa'],
    ['customThemeFg', 'url(javascript:alert(1))', '#1a1a1a'],
    // Font families: family lists, nothing that can end the declaration.
    ['fontFamily', 'Georgia, "Times New Roman", serif', 'Georgia, "Times New Roman", serif'],
    ['fontFamily', '"My Font"', '"My Font"'],
    ['fontFamily', 'Arial; } html { background: url(http://x) }', ''],
    ['fontFamily', '"a" !important; color: red', ''],
    ['fontFamily', '"x\\"; } *{', ''],
    ['fontFamily', '"a\nb"', ''],
    ['cjkFontFamily', 'Noto Sans CJK SC', 'Noto Sans CJK SC'],
    ['monoFontFamily', 'x'.repeat(301), ''],
    ['monoFontFamily', 42, ''],
    // Textures: only the known ones.
    ['backgroundImage', READER_BACKGROUNDS[1]?.css, READER_BACKGROUNDS[1]?.css],
    ['backgroundImage', 'url(https://tracker.example/pixel.png)', ''],
    // Custom style text is style text by design, but bounded.
    ['customContentCss', 'p { color: #333 }', 'p { color: #333 }'],
    ['customContentCss', 'x'.repeat(64 * 1024 + 1), ''],
    ['customUiCss', { toString: 'x' }, ''],
  ])('%s stored as %j resolves to %j', (field, stored, resolved) => {
    expect(resolveViewSettings({ [field]: stored })[field]).toEqual(resolved);
  });

  it('fills fields a record saved before they existed with their defaults and drops unknown ones', () => {
    const resolved = resolveViewSettings({
      fontSizePx: 20,
      themeKey: 'sepia',
      retired: 'x',
      __proto__: { eink: true },
    });
    expect(resolved).toEqual({ ...DEFAULT_VIEW_SETTINGS, fontSizePx: 20, themeKey: 'sepia' });
    expect(Object.keys(resolved)).toEqual(Object.keys(DEFAULT_VIEW_SETTINGS));
  });

  it.each([null, 'text', 42, [1, 2], undefined])('reads %j as the defaults', (raw) => {
    expect(resolveViewSettings(raw)).toEqual(DEFAULT_VIEW_SETTINGS);
  });

  it('keeps the font size at or above the minimum size', () => {
    expect(resolveViewSettings({ minFontSizePx: 20, fontSizePx: 16 }).fontSizePx).toBe(20);
    expect(resolveViewSettings({ minFontSizePx: 4, fontSizePx: 6 }).fontSizePx).toBe(8);
  });
});

describe('changeViewSetting', () => {
  it('raises the size with the minimum, and the size stepper then stops at the minimum', () => {
    const raised = changeViewSetting(DEFAULT_VIEW_SETTINGS, 'minFontSizePx', 20);
    expect(raised.fontSizePx).toBe(20);
    expect(stepViewSetting(raised, 'fontSizePx', -1)).toBe(20);
    expect(stepViewSetting(raised, 'fontSizePx', 1)).toBe(21);
  });

  it('records a picked flow or column count, which defaults alone are not', () => {
    expect(DEFAULT_VIEW_SETTINGS.flowChosen).toBe(false);
    const flow = changeViewSetting(DEFAULT_VIEW_SETTINGS, 'flow', 'paginated');
    expect(flow).toMatchObject({ flow: 'paginated', flowChosen: true, maxColumnCountChosen: false });
    expect(changeViewSetting(flow, 'maxColumnCount', 2)).toMatchObject({ maxColumnCountChosen: true });
  });

  it('refuses a value its rule does not allow', () => {
    const changed = changeViewSetting(DEFAULT_VIEW_SETTINGS, 'customThemeBg', 'expression(alert(1))');
    expect(changed.customThemeBg).toBe('#fafafa');
  });
});

describe('stepViewSetting', () => {
  it.each<[keyof ViewSettings, number, 1 | -1, number | undefined]>([
    ['paragraphMargin', 0.6, 1, 0.8],
    ['paragraphMargin', 2, 1, 2],
    ['wordSpacingPx', -4, -1, -4],
    ['wordSpacingPx', 0, 1, 0.5],
    ['paragraphFocusDim', 0.05, 1, 0.1],
    ['readingRulerOpacity', 0.7, 1, 0.8],
    ['gapPercent', 0, -1, 0],
    ['maxInlineSizePx', 720, 1, 740],
  ])('%s from %d by %d gives %d', (key, from, direction, to) => {
    expect(stepViewSetting({ ...DEFAULT_VIEW_SETTINGS, [key]: from }, key, direction)).toBe(to);
  });

  it('has no step for fields that are not ranges', () => {
    expect(stepViewSetting(DEFAULT_VIEW_SETTINGS, 'lineHeight', 1)).toBeUndefined();
    expect(stepViewSetting(DEFAULT_VIEW_SETTINGS, 'justify', 1)).toBeUndefined();
  });
});
