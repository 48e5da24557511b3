import { describe, expect, it } from 'vitest';
import { NEUTRAL_URL, neutraliseCss } from './css';

const GONE = `url("${NEUTRAL_URL}")`;

describe('neutraliseCss', () => {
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
    expect(neutraliseCss(css)).toBe(expected);
  });

  it.each([
    ['book resources', 'a{background:url(blob:ovra-app://localhost/1) url("data:image/png;base64,AA==")}'],
    ['fragments', 'rect{fill:url(#grad)}'],
    ['strings that are text', 'p::before{content:"http://example.com/"} q{quotes:"«" "»"}'],
    ['urls in comments', '/* url(http://h/x) */ p{}'],
    ['urls inside strings', 'p::after{content:"url(http://h/x)"}'],
    ['escaped quotes', 'p::after{content:"a\\"url(http://h)"}'],
  ])('leaves %s alone', (_, css) => {
    expect(neutraliseCss(css)).toBe(css);
  });

  it('takes linear time on long and deeply nested input', () => {
    const nested = `a{b:${'calc('.repeat(100_000)}1${')'.repeat(100_000)}}`;
    const many = 'a{background:url(http://h/x)}'.repeat(20_000);
    const started = performance.now();
    expect(neutraliseCss(nested)).toBe(nested);
    expect(neutraliseCss(many)).not.toContain('http:');
    expect(performance.now() - started).toBeLessThan(2_000);
  });
});
