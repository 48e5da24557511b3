import { describe, expect, it } from 'vitest';
import { formatInline, isSafeLinkTarget, markdownToXhtml } from './markdownXhtml';
import { plainTextToXhtml } from './plainTextXhtml';
import { removeXmlForbidden } from './xmlText';

describe('plainTextToXhtml', () => {
  it.each([
    ['', '<p></p>'],
    [' \r\n \r\n', '<p></p>'],
    ['one\r\ntwo\rthree\n\n\n  next  ', '<p>one<br/>two<br/>three</p>\n<p>next</p>'],
    ['<b> & "q"', '<p>&lt;b&gt; &amp; &quot;q&quot;</p>'],
    ['bell\u0007 and \uFFFE gone, \uD800 too', '<p>bell and  gone,  too</p>'],
  ])('%j', (text, xhtml) => {
    expect(plainTextToXhtml(text)).toBe(xhtml);
  });
});

describe('removeXmlForbidden', () => {
  it('keeps tabs, line ends, astral characters and the last allowed code points', () => {
    const kept = 'a\tb\nc\r😀\uFFFD\uE000';
    expect(removeXmlForbidden(`${kept}\u0000\u001F\uFFFF\uDC00`)).toBe(kept);
  });
});

describe('markdownToXhtml', () => {
  it.each([
    ['empty', '', '<p></p>'],
    [
      'headings',
      '# One\n###### Six *x*\n####### seven\n#nospace',
      '<h1>One</h1>\n<h6>Six <em>x</em></h6>\n<p>####### seven #nospace</p>',
    ],
    ['paragraphs joined with blanks', 'a\nb\n\nc', '<p>a b</p>\n<p>c</p>'],
    ['rules', '---\n***\n___\n- - -', '<hr/>\n<hr/>\n<hr/>\n<ul><li>- -</li></ul>'],
    [
      'lists',
      'intro\n- a\n* b\n  + c\n1. one\n22. two',
      '<p>intro</p>\n<ul><li>a</li><li>b</li><li>c</li></ul>\n<ol><li>one</li><li>two</li></ol>',
    ],
    ['quotes', '> a\n>b\n\n> c', '<blockquote><p>a b</p></blockquote>\n<blockquote><p>c</p></blockquote>'],
    [
      'code blocks keep markup as text',
      'x\n```js\n<b>*a*</b>\n\n  y\n```\nz',
      '<p>x</p>\n<pre><code>&lt;b&gt;*a*&lt;/b&gt;\n\n  y</code></pre>\n<p>z</p>',
    ],
    ['an unclosed code block runs to the end', '```\n# not a heading', '<pre><code># not a heading</code></pre>'],
    ['front matter is converted too', '---\ntitle: T\n---\nbody', '<hr/>\n<p>title: T</p>\n<hr/>\n<p>body</p>'],
    ['markup in the text stays text', '<script>alert(1)</script>', '<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>'],
  ])('%s', (_label, markdown, xhtml) => {
    expect(markdownToXhtml(markdown)).toBe(xhtml);
  });
});

describe('formatInline', () => {
  it.each([
    ['`a *b*` and *c*', '<code>a *b*</code> and <em>c</em>'],
    ['**bold** and *em*', '<strong>bold</strong> and <em>em</em>'],
    ['_em_, snake_case_name and _x_y', '<em>em</em>, snake_case_name and _x_y'],
    ['[site](https://a.example/x_y_z?q=1&amp;r=2)', '<a href="https://a.example/x_y_z?q=1&amp;r=2">site</a>'],
    ['[*mail*](mailto:a@b.example)', '<a href="mailto:a@b.example"><em>mail</em></a>'],
    ['[next](chapter-2.xhtml#top)', '<a href="chapter-2.xhtml#top">next</a>'],
    ['[x](javascript:alert(1))', '[x](javascript:alert(1))'],
    ['[x](javascript:void)', 'x'],
    ['[x](JaVaScRiPt:void)', 'x'],
    ['[x](data:text/html;base64,AAAA)', 'x'],
    ['[x](//evil.example/)', 'x'],
    ['[`code`](https://a.example)', '<a href="https://a.example"><code>code</code></a>'],
  ])('%j', (escaped, html) => {
    expect(formatInline(escaped)).toBe(html);
  });

  it.each([
    ['java\tscript:alert(1)', false],
    ['  \u0001vbscript:x', false],
    ['HTTPS://a.example', true],
    ['notes/a.xhtml', true],
    ['#anchor', true],
    ['a/b:c', true],
  ])('isSafeLinkTarget(%j) = %s', (address, safe) => {
    expect(isSafeLinkTarget(address)).toBe(safe);
  });
});
