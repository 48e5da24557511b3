import { describe, expect, it } from 'vitest';
import {
  DEFAULT_LAYOUT_CONFIG,
  buildLayoutStyleSheet,
  layoutAttributes,
  mergeLayoutConfig,
  resolveLayoutConfig,
} from './layoutConfig';

const sheet = (partial: object) => buildLayoutStyleSheet(resolveLayoutConfig(partial));

describe('merging', () => {
  it('merges the theme field by field and keeps the base for invalid values', () => {
    const c = mergeLayoutConfig(DEFAULT_LAYOUT_CONFIG, {
      theme: { bg: '#000' },
      fontSizePx: 'big',
      flow: 'sideways',
      lineHeight: Infinity,
      justify: true,
    });
    expect(c.theme).toEqual({ fg: '#1a1a1a', bg: '#000', dark: false });
    expect(c).toMatchObject({ fontSizePx: 16, flow: 'paginated', lineHeight: 1.4, justify: true });
    expect(mergeLayoutConfig(c, { theme: { dark: true } }).theme).toEqual({ fg: '#1a1a1a', bg: '#000', dark: true });
  });
});

describe('layout attributes', () => {
  it.each([
    [0, '1'],
    [5, '2'],
    [1.9, '1'],
    [2, '2'],
    [-3, '1'],
  ])('maxColumnCount %s gives %s columns', (n, expected) => {
    expect(layoutAttributes(resolveLayoutConfig({ maxColumnCount: n }))['max-column-count']).toBe(expected);
  });

  it('writes units and removes the animation attribute when off', () => {
    const a = layoutAttributes(resolveLayoutConfig({ gapPercent: 7, marginPx: 30 }));
    expect(a).toMatchObject({
      gap: '7%',
      margin: '30px',
      'max-inline-size': '720px',
      'max-block-size': '1440px',
      animated: null,
      flow: 'paginated',
    });
    expect(layoutAttributes(resolveLayoutConfig({ animated: true })).animated).toBe('true');
  });
});

describe('style sheet', () => {
  it('emits the pieces in order for the defaults', () => {
    expect(sheet({}).split('\n')).toEqual([
      ':root { color-scheme: light; }',
      'html { color: #1a1a1a; background: #fafafa; font-size: 16px; font-weight: 400; line-height: 1.4; -webkit-hyphens: auto; hyphens: auto; }',
      'body { margin: 0; }',
      'body { color: #1a1a1a; background-color: transparent; }',
      'p { margin-top: 0.6em; margin-bottom: 0.6em; }',
      'a:any-link { color: #1a1a1a; }',
    ]);
  });

  it.each([
    ['zero spacing and indent emit nothing', {}, [], ['word-spacing', 'letter-spacing', 'text-indent']],
    [
      'non-zero spacing and indent',
      { wordSpacingPx: 2, letterSpacingPx: 1, textIndentEm: 1.5 },
      ['word-spacing: 2px;', 'letter-spacing: 1px;', 'text-indent: 1.5em;'],
      [],
    ],
    [
      'layout override off keeps the body margin only',
      { overrideLayout: false, justify: true },
      ['body { margin: 0; }'],
      ['text-align', 'p {', 'line-height'],
    ],
    ['justify with layout override', { justify: true }, ['body { margin: 0; text-align: justify; }'], []],
    ['no hyphenation', { hyphenate: false }, ['hyphens: manual;'], []],
    ['vertical writing', { writingMode: 'vertical-rl' }, ['writing-mode: vertical-rl;'], ['direction']],
    ['right to left', { writingMode: 'rtl' }, ['direction: rtl;'], ['writing-mode']],
    [
      'images inverted on a dark theme',
      { invertImages: true, theme: { dark: true } },
      ['filter: invert(1) hue-rotate(180deg)', 'color-scheme: dark'],
      [],
    ],
    ['images not inverted on a light theme', { invertImages: true }, [], ['invert(1)']],
    [
      'images not inverted without colour override',
      { invertImages: true, theme: { dark: true }, overrideColor: false },
      [],
      ['invert(1)', 'color-scheme'],
    ],
    [
      'font families',
      { fontFamily: 'Serif', cjkFontFamily: 'Noto', monoFontFamily: 'Mono' },
      [
        'html, body, p, li, div { font-family: Serif !important; }',
        ':is(:lang(zh), :lang(ja), :lang(ko)) { font-family: Noto !important; }',
        'code, pre, kbd, samp, tt { font-family: Mono !important; }',
      ],
      [],
    ],
    [
      'font families ignored without font override',
      { fontFamily: 'Serif', overrideFont: false },
      [],
      ['Serif', 'font-size'],
    ],
    ['link colour', { theme: { link: '#00f' } }, ['a:any-link { color: #00f; }'], []],
    [
      'background image',
      { backgroundImage: 'url(x.png)' },
      ['html { background-image: url(x.png); background-attachment: fixed; }'],
      [],
    ],
    [
      'code colours on a dark theme',
      { codeHighlight: true, theme: { dark: true } },
      ['#c792ea', 'font-style: italic'],
      ['#a626a4'],
    ],
  ])('%s', (_label, partial, present, absent) => {
    const css = sheet(partial);
    for (const p of present) expect(css).toContain(p);
    for (const a of absent) expect(css).not.toContain(a);
  });

  it('puts extra CSS last', () => {
    expect(
      sheet({ extraCss: '@font-face { font-family: X; }', codeHighlight: true }).endsWith(
        '@font-face { font-family: X; }',
      ),
    ).toBe(true);
  });
});
