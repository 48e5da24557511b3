import { describe, expect, it } from 'vitest';
import { NEUTRAL_URL, prepareCss } from './css';

const GONE = `url("${NEUTRAL_URL}")`;

describe('prepareCss', () => {
  it.each([
    ['bare remote url', 'body{background:url(http://h/x.png)}', `body{background:${GONE}}`],
    ['quoted remote url', "a{background:url( 'https://h/x.png' )}", `a{background:url( "${NEUTRAL_URL}" )}`],
    ['protocol-relative', 'a{background:url(//h/x.png)}', `a{background:${GONE}}`],
    ['escaped function name', 'a{background:\\75 rl(http://h/x)}', `a{background:${GONE}}`],
    ['escaped scheme', 'a{background:url(ht\\74 tp://h/x)}', `a{background:${GONE}}`],
    ['upper case', 'a{background:URL(HTTP://H/X)}', `a{background:${GONE}}`],
    ['string @import', '@import "http://h/a.css";', `@import "${NEUTRAL_URL}";`],
    ['url @import', "@import url('//h/a.css') screen;", `@import url("${NEUTRAL_URL}") screen;`],
    [
      'image-set strings',
      'a{background:image-set("http://h/1.png" 1x)}',
      `a{background:image-set("${NEUTRAL_URL}" 1x)}`,
    ],
    [
      'vendor image-set',
      'a{background:-webkit-image-set("//h/1.png" 1x)}',
      `a{background:-webkit-image-set("${NEUTRAL_URL}" 1x)}`,
    ],
    ['font source', '@font-face{src:url(https://h/f.woff)}', `@font-face{src:${GONE}}`],
    ['relative path outside the book', 'a{background:url(../x.png)}', `a{background:${GONE}}`],
    ['unterminated url', 'a{background:url(http://h/x', `a{background:${GONE}`],
  ])('%s', (_, css, expected) => {
    expect(prepareCss(css)).toBe(expected);
  });

  it.each([
    ['book resources', 'a{background:url(blob:ovra-app://localhost/1) url("data:image/png;base64,AA==")}'],
    ['fragments', 'rect{fill:url(#grad)}'],
    ['strings that are text', 'p::before{content:"http://example.com/"} q{quotes:"«" "»"}'],
    ['urls in comments', '/* url(http://h/x) */ p{}'],
    ['urls inside strings', 'p::after{content:"url(http://h/x)"}'],
    ['escaped quotes', 'p::after{content:"a\\"url(http://h)"}'],
  ])('leaves %s alone', (_, css) => {
    expect(prepareCss(css)).toBe(css);
  });

  it('takes linear time on long and deeply nested input', () => {
    const nested = `a{b:${'calc('.repeat(100_000)}1${')'.repeat(100_000)}}`;
    const many = 'a{background:url(http://h/x)}'.repeat(20_000);
    const started = performance.now();
    expect(prepareCss(nested)).toBe(nested);
    expect(prepareCss(many)).not.toContain('http:');
    expect(performance.now() - started).toBeLessThan(2_000);
  });
});

describe('prepareCss with -epub- properties', () => {
  it.each([
    ['text-align-last', 'p{-epub-text-align-last:justify}', 'p{text-align-last:justify}'],
    ['text-combine', 'span{-epub-text-combine: horizontal}', 'span{text-combine-upright: all}'],
    [
      'text-combine none, then another declaration',
      'span{-epub-text-combine:none;quotes:horizontal}',
      'span{text-combine-upright:none;quotes:horizontal}',
    ],
    ['text-combine-horizontal', 'span{-epub-text-combine-horizontal:all}', 'span{text-combine-upright:all}'],
    ['unprefixed text-combine', 'span{text-combine:horizontal}', 'span{text-combine-upright:all}'],
    [
      'emphasis under left',
      'em{-epub-text-emphasis-style:filled sesame;-epub-text-emphasis-position:under left}',
      'em{text-emphasis-style:filled sesame;text-emphasis-position:under left}',
    ],
    ['emphasis shorthand', 'em{-EPUB-Text-Emphasis:dot red}', 'em{text-emphasis:dot red}'],
    ['full width', 'p{-epub-text-transform:-epub-fullwidth}', 'p{text-transform:full-width}'],
    ['hyphens', 'p{-epub-hyphens:auto}', 'p{hyphens:auto}'],
    [
      'word and line breaks',
      'p{-epub-word-break:break-all;-epub-line-break:strict}',
      'p{word-break:break-all;line-break:strict}',
    ],
    ['writing mode', 'html{-epub-writing-mode:vertical-rl}', 'html{writing-mode:vertical-rl}'],
    ['older orientation names', 'p{-epub-text-orientation:sideways-right}', 'p{text-orientation:sideways}'],
    ['style attribute', '-epub-text-orientation: vertical-right; color: red', 'text-orientation: mixed; color: red'],
    ['escaped name', 'p{\\2d epub-hyphens:auto}', 'p{hyphens:auto}'],
    [
      'inside @media, next to a remote url',
      '@media screen{p{-epub-writing-mode:vertical-rl;background:url(http://h/x)}}',
      `@media screen{p{writing-mode:vertical-rl;background:${GONE}}}`,
    ],
  ])('%s', (_, css, expected) => {
    expect(prepareCss(css)).toBe(expected);
  });

  it.each([
    ['the value keyword under another property', 'p{text-transform:-epub-fullwidth;quotes:horizontal}'],
    ['names in selectors', 'text-combine{color:red}'],
    ['names in strings and comments', 'p::after{content:"-epub-hyphens:auto"}/* -epub-hyphens:auto */'],
  ])('leaves %s alone', (_, css) => {
    expect(prepareCss(css)).toBe(css);
  });
});
