import { describe, expect, it } from 'vitest';
import { fontFaceCss, fontFamilyFromFileName, fontFormatOf, fontMenu } from './fonts';
import { isFontFamilyList } from './resolveViewSettings';

describe('custom font names', () => {
  it.each<[string, string | undefined, string]>([
    ['Literata.ttf', 'truetype', 'Literata'],
    ['  Fira Code.OTF', 'opentype', 'Fira Code'],
    ['x.Woff2', 'woff2', 'x'],
    ['font.woff', 'woff', 'font'],
    ['.ttf', 'truetype', 'Custom'],
    ['evil"; } body { display:none } .ttf', 'truetype', 'evil body display:none'],
    ['a\\"b<style>.woff', 'woff', 'abstyle'],
    ['notes.txt', undefined, 'notes.txt'],
    ['archive.ttf.zip', undefined, 'archive.ttf.zip'],
  ])('%j has format %s and family %j', (name, format, family) => {
    expect(fontFormatOf(name)).toBe(format);
    expect(fontFamilyFromFileName(name)).toBe(family);
  });

  it('offers each custom font by its quoted family, which the settings accept', () => {
    const menu = fontMenu([{ family: 'My "Font"' }]);
    expect(menu.map((entry) => entry.label)).toEqual(['Default', 'Serif', 'Sans', 'Mono', 'My "Font"']);
    const value = menu[4]?.value ?? '';
    expect(value).toBe('"My Font"');
    for (const entry of menu) expect(entry.value === '' || isFontFamilyList(entry.value)).toBe(true);
  });
});

describe('fontFaceCss', () => {
  it('writes one face rule per font with its blob URL and format', () => {
    const css = fontFaceCss([
      { family: 'A', format: 'truetype', url: 'blob:ovra-app://localhost/1' },
      { family: 'B', format: 'woff2', url: 'blob:ovra-app://localhost/2' },
    ]);
    expect(css.split('\n')).toEqual([
      '@font-face { font-family: "A"; src: url("blob:ovra-app://localhost/1") format("truetype"); font-display: swap; }',
      '@font-face { font-family: "B"; src: url("blob:ovra-app://localhost/2") format("woff2"); font-display: swap; }',
    ]);
  });

  it.each([
    [
      'a family that would end the string',
      { family: 'x"; } * { color: red } @font-face { font-family: "y', format: 'truetype', url: 'blob:a' },
      'font-family: "x * color: red @font-face font-family: y";',
    ],
  ] as const)('escapes %s', (_, face, expected) => {
    expect(fontFaceCss([face])).toContain(expected);
  });

  it.each([
    ['a remote URL', { family: 'A', format: 'truetype', url: 'https://tracker.example/f.ttf' }],
    ['a URL that ends its string', { family: 'A', format: 'truetype', url: 'blob:a") ; } body { x' }],
    ['an unknown format', { family: 'A', format: 'svg" ) x', url: 'blob:a' }],
  ] as const)('leaves out %s', (_, face) => {
    expect(fontFaceCss([face as never])).toBe('');
  });
});
