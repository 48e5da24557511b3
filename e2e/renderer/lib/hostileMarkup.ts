// Book markup that tries to run code, reach outside the book or pass for our
// own markup, with what the section preparation must make of it. Shared by
// the Chromium and WebKit suites; the report is computed in the page.

const XHTML_NS = 'http://www.w3.org/1999/xhtml';
const SVG = 'xmlns:svg="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"';

/** An XHTML section; `beforeHead` goes inside <html> ahead of the head. */
const xhtml = (o: { head?: string; body?: string; bodyAttrs?: string; prolog?: string; beforeHead?: string }) =>
  `<?xml version="1.0" encoding="utf-8"?>${o.prolog ?? ''}<html xmlns="${XHTML_NS}" ${SVG}>${o.beforeHead ?? ''}` +
  `<head>${o.head ?? '<title>t</title>'}</head><body${o.bodyAttrs ? ` ${o.bodyAttrs}` : ''}>${o.body ?? '<p>x</p>'}</body></html>`;

export interface MarkupCase {
  name: string;
  type: string;
  text: string;
  /** Preparation options: the section's drawing on a page, or markup with errors read as HTML. */
  options?: { svgAsPage?: boolean; lenient?: boolean };
  /** Fields of the report besides the invariants every case must meet. */
  expect?: Record<string, unknown>;
}

export const MARKUP_CASES: MarkupCase[] = [
  {
    name: 'a comment naming <head> before the head',
    type: 'application/xhtml+xml',
    text: xhtml({ beforeHead: '<!-- <head> -->' }),
  },
  {
    name: 'a processing instruction before the head',
    type: 'application/xhtml+xml',
    text: xhtml({ beforeHead: '<?x <head>?>' }),
  },
  {
    name: 'a CDATA section before the head',
    type: 'application/xhtml+xml',
    text: xhtml({ beforeHead: '<![CDATA[<head>]]>' }),
  },
  {
    name: 'a head in another namespace before the real one',
    type: 'application/xhtml+xml',
    text: xhtml({ beforeHead: '<x:head xmlns:x="urn:x"/>' }),
    expect: { rootChildren: ['head', 'head', 'body'] },
  },
  {
    name: 'an upper-case HEAD and no real head',
    type: 'application/xhtml+xml',
    text: `<html xmlns="${XHTML_NS}"><HEAD><title>t</title></HEAD><body><p>x</p></body></html>`,
  },
  {
    name: 'no head at all',
    type: 'application/xhtml+xml',
    text: `<html xmlns="${XHTML_NS}"><body><p>x</p></body></html>`,
    expect: { rootChildren: ['head', 'body'] },
  },
  {
    name: 'an HTML comment naming <head> before the head',
    type: 'text/html',
    text: '<!-- <head> --><!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>',
  },
  {
    // The page says so, with the parser's message and our button to show it anyway.
    name: 'invalid XHTML, reported',
    type: 'application/xhtml+xml',
    text: `<html xmlns="${XHTML_NS}"><body><p>a &nbsp; b<br></p><script>x()</script></body></html>`,
    expect: {
      type: 'text/html',
      broken: true,
      markers: 1,
      rootChildren: ['head', 'body'],
      bodyChildren: ['p', 'p', 'p'],
    },
  },
  {
    name: 'invalid XHTML, shown anyway',
    type: 'application/xhtml+xml',
    text: `<html xmlns="${XHTML_NS}"><body><p>a &nbsp; b<br></p><script>x()</script></body></html>`,
    options: { lenient: true },
    expect: { type: 'text/html', rootChildren: ['head', 'body'], bodyChildren: ['p', 'template'] },
  },
  {
    name: 'scripts in the head, the body and SVG',
    type: 'application/xhtml+xml',
    text: xhtml({
      head: '<script>top.x = 1</script><script src="a.js"/>',
      body: '<p>one</p><script>x()</script><p>two</p><svg:svg><svg:script>x()</svg:script></svg:svg>',
    }),
    expect: { bodyChildren: ['p', 'template', 'p', 'svg'], text: 'onetwo' },
  },
  {
    name: 'event handlers',
    type: 'application/xhtml+xml',
    text: xhtml({
      bodyAttrs: 'onload="x()"',
      body: '<p onclick="x()">p</p><img src="data:," onerror="x()"/><svg:svg onload="x()"><svg:rect ONMOUSEOVER="x()"/></svg:svg>',
    }),
  },
  {
    name: 'script URLs in links, frames and SVG animations',
    type: 'application/xhtml+xml',
    text: xhtml({
      body:
        '<a href="java&#9;script:x()">a</a><map name="m"><area href=" JAVASCRIPT:x()"/></map><iframe src="javascript:x()"/>' +
        '<svg:svg><svg:a xlink:href="javascript:x()"><svg:text>t</svg:text></svg:a>' +
        '<svg:animate attributeName="href" values="#a;javascript:x()"/><svg:set attributeName="xlink:href" to="#b"/></svg:svg>',
    }),
    expect: { animatedLinks: 0 },
  },
  {
    name: "a refresh, a base and a policy of the book's own",
    type: 'application/xhtml+xml',
    text: xhtml({
      head: `<meta http-equiv="refresh" content="0;url=http://h.test/"/><base href="http://h.test/"/><meta http-equiv="Content-Security-Policy" content="style-src 'none'"/><title>t</title>`,
    }),
    expect: { headChildren: ['meta', 'template', 'template', 'template', 'title'] },
  },
  {
    name: 'inline frames, objects and embeds',
    type: 'application/xhtml+xml',
    text: xhtml({
      body: '<iframe srcdoc="&lt;p&gt;x&lt;/p&gt;"/><iframe src="data:text/html,x"/><object data="http://h.test/x.swf"><p>fallback</p></object><embed src="http://h.test/x"/>',
    }),
    expect: { text: 'fallback', inlineFrames: 0 },
  },
  {
    name: 'audio and video that would start by themselves',
    type: 'application/xhtml+xml',
    text: xhtml({ body: '<audio autoplay="autoplay" src="a.wav"/><video AutoPlay="" src="v.webm"/>' }),
    expect: { autoplay: 0 },
  },
  {
    name: 'links to the web, in the book and to mail',
    type: 'application/xhtml+xml',
    text: xhtml({
      body: '<a href="https://example.com/page">w</a><a href="#n">n</a><a href="mailto:a@example.com">m</a>',
    }),
    expect: { links: ['https://example.com/page', '#n', 'mailto:a@example.com'] },
  },
  {
    name: 'remote references in style sheets and attributes',
    type: 'application/xhtml+xml',
    text: xhtml({
      head: '<link rel="stylesheet" href="http://h.test/a.css"/><link rel="dns-prefetch" href="//h.test"/><style>@import "http://h.test/b.css"; body { background: url(http://h.test/bg.png) }</style>',
      bodyAttrs: 'background="http://h.test/x.png"',
      body:
        '<p style="background: u\\72l(//h.test/p.png)">p</p><img srcset="http://h.test/1.png 1x" src="data:,"/><video poster="http://h.test/p.png"/>' +
        '<svg:svg><svg:rect fill="url(http://h.test/f.svg#a)"/><svg:image xlink:href="http://h.test/i.png"/><svg:use href="https://h.test/u.svg#x"/></svg:svg>',
    }),
  },
  {
    name: 'our marker names on book elements',
    type: 'application/xhtml+xml',
    text: xhtml({
      body: '<p data-ovra-tx="1" id="ovra-tx-style" class="a ovra-tx-replace b" data-ovra-rt="">x</p><div id="keep" class="keep">y</div>',
    }),
    expect: { classes: ['a b', 'keep'], ids: ['keep'] },
  },
  {
    name: 'noscript that a scripting parser reads as text',
    type: 'text/html',
    text: '<!DOCTYPE html><html><head></head><body><noscript><p title="</noscript><img src=x onerror=x()>"></p></noscript><p>after</p></body></html>',
    expect: { bodyChildren: ['template', 'p'] },
  },
  {
    name: 'noscript fallbacks in the head and the body of an XHTML section',
    type: 'application/xhtml+xml',
    text: xhtml({
      head: '<title>t</title><noscript><style>p { color: green }</style></noscript>',
      body: '<noscript><p>Shown without scripts.</p></noscript><p>after</p>',
    }),
    expect: {
      headChildren: ['meta', 'title', 'style'],
      bodyChildren: ['span', 'p'],
      text: 'Shown without scripts.after',
    },
  },
  {
    name: 'a noscript fallback in an HTML section',
    type: 'text/html',
    text: '<!DOCTYPE html><html><head></head><body><p>Text <noscript><b>shown without scripts</b></noscript>.</p><p>after</p></body></html>',
    expect: { bodyChildren: ['p', 'p'], text: 'Text shown without scripts.after' },
  },
  {
    name: 'epub:switch cases, drawn and not',
    type: 'application/xhtml+xml',
    text: xhtml({
      body:
        '<epub:switch xmlns:epub="http://www.idpf.org/2007/ops"><epub:case required-namespace="http://www.w3.org/1998/Math/MathML"><math xmlns="http://www.w3.org/1998/Math/MathML"><mi>m</mi></math></epub:case><epub:default>math default</epub:default></epub:switch>' +
        '<epub:switch xmlns:epub="http://www.idpf.org/2007/ops"><epub:case required-namespace="urn:x-chemistry"><p>chemistry</p></epub:case><epub:default><p>chemistry default</p></epub:default></epub:switch>',
    }),
    expect: { text: 'mchemistry default' },
  },
  {
    name: 'an epub:switch in an HTML section',
    type: 'text/html',
    text: '<!DOCTYPE html><html><head></head><body><epub:switch><epub:case required-namespace="urn:x-music"><p>notes</p></epub:case><epub:default><p>music in words</p></epub:default></epub:switch></body></html>',
    expect: { text: 'music in words' },
  },
  {
    name: 'objects that need a plugin or a script, with and without fallback content',
    type: 'application/xhtml+xml',
    text: xhtml({
      body:
        '<object type="application/x-shockwave-flash" data="blob:null/a"><param name="m" value="1"/><p>flash fallback</p></object>' +
        '<object type="application/xhtml+xml" data="blob:null/b">widget fallback</object>' +
        '<object type="image/png" data="blob:null/c">png fallback</object>' +
        '<object type="application/x-shockwave-flash" data="blob:null/d"><param name="m" value="1"/></object>',
    }),
    expect: { objects: [null, null, 'blob:null/c', 'blob:null/d'] },
  },
  {
    name: 'a declarative shadow root on the body',
    type: 'text/html',
    text: '<!DOCTYPE html><html><head></head><body><template shadowrootmode="open"><style>:host { background: url(http://h.test/s.png) }</style><slot></slot></template><p>x</p></body></html>',
  },
  {
    name: 'an XSLT style sheet instruction',
    type: 'application/xhtml+xml',
    text: xhtml({ prolog: '<?xml-stylesheet type="text/xsl" href="http://h.test/x.xsl"?>' }),
  },
  {
    // Read as HTML: an XML parser refuses such depth, and the section is reported.
    name: 'nesting 10,000 elements deep',
    type: 'text/html',
    text: xhtml({ body: `${'<div>'.repeat(10_000)}deep${'</div>'.repeat(10_000)}` }),
    expect: { text: 'deep' },
  },
  {
    name: 'an SVG section',
    type: 'image/svg+xml',
    text: `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" onload="x()"><script>x()</script><rect onclick="x()" fill="url(http://h.test/a#b)"/><image xlink:href="http://h.test/i.png"/><a xlink:href="javascript:x()"><text>t</text></a></svg>`,
    expect: { type: 'image/svg+xml', policyFirst: null },
  },
  {
    // Our page marker is the one marker left.
    name: 'an SVG section on its page',
    type: 'image/svg+xml',
    text: `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" onload="x()"><script>x()</script><rect onclick="x()" fill="url(http://h.test/a#b)"/><image xlink:href="http://h.test/i.png"/><a xlink:href="javascript:x()" data-ovra-svg-page=""><text>t</text></a></svg>`,
    options: { svgAsPage: true },
    expect: { type: 'application/xhtml+xml', markers: 1, bodyChildren: ['svg'], text: 't' },
  },
  {
    name: 'an SVG section that does not parse',
    type: 'image/svg+xml',
    text: '<svg xmlns="http://www.w3.org/2000/svg"><g></svg>',
    expect: { type: 'text/html', broken: true, text: 'This part of the book could not be shown.' },
  },
];

/** What every case must come out as, besides its own expectations. */
export const MARKUP_INVARIANTS = {
  broken: false,
  policyFirst: true,
  scripts: 0,
  handlers: [],
  scriptUrls: [],
  markers: 0,
  sameTree: true,
  leaks: [],
};

/** Page-side `markupReport(text, type)`: prepares the text and describes the document the frame would get. */
export const MARKUP_REPORT = `
globalThis.markupReport = (text, type, options = {}) => {
  const csp = harness.sectionCsp(location.origin);
  const kind = harness.sectionKind(type);
  const out = harness.prepareSectionText(text, kind, csp, options);
  const created = harness.prepareSectionDocument(text, kind, csp, options).doc;
  const doc = new DOMParser().parseFromString(out.text, out.type);
  const elements = (d) => {
    const walker = d.createTreeWalker(d, NodeFilter.SHOW_ELEMENT);
    const list = [];
    for (let n = walker.nextNode(); n; n = walker.nextNode()) list.push(n);
    return list;
  };
  const shape = (d) => {
    const depths = new Map();
    return elements(d).map((el) => {
      const depth = (depths.get(el.parentElement) ?? -1) + 1;
      depths.set(el, depth);
      return depth + el.localName;
    }).join(',');
  };
  const all = elements(doc);
  const attrs = all.flatMap((el) => Array.from(el.attributes).map((a) => ({ el, a, at: el.localName + '@' + a.name })));
  const root = doc.documentElement;
  const first = doc.head?.firstElementChild;
  const names = (el) => (el ? Array.from(el.children).map((c) => c.localName) : []);
  return {
    type: out.type,
    broken: out.broken,
    policyFirst: out.type === 'image/svg+xml' ? null
      : first?.localName === 'meta'
        && first.getAttribute('http-equiv') === 'Content-Security-Policy' && first.getAttribute('content') === csp,
    scripts: all.filter((el) => el.localName.toLowerCase() === 'script').length,
    handlers: attrs.filter(({ a }) => /^on/i.test(a.localName)).map(({ at }) => at),
    scriptUrls: attrs.filter(({ a }) => /script:/i.test(a.value.replace(/[\\s\\u0000-\\u001f]/g, ''))).map(({ at }) => at),
    markers: attrs.filter(({ a }) => /^data-ovra-/i.test(a.name) || (a.name === 'id' && /^ovra-/i.test(a.value))
      || (a.name === 'class' && /(^|\\s)ovra-/i.test(a.value))).length,
    sameTree: shape(doc) === shape(created),
    // The prepared text as a whole: no outside host, handler, script or shadow root is left in it.
    leaks: ['h.test', 'javascript:', '<script', 'srcdoc', 'shadowroot', 'refresh', '<base', 'onerror', 'onload', 'onclick']
      .filter((w) => out.text.toLowerCase().includes(w)),
    rootChildren: names(root),
    headChildren: names(doc.head),
    bodyChildren: names(doc.body),
    text: (doc.body ?? root).textContent.replace(/\\s+/g, ' ').trim(),
    links: all.filter((el) => el.localName === 'a' && el.namespaceURI === '${XHTML_NS}').map((a) => a.getAttribute('href')),
    classes: attrs.filter(({ a }) => a.name === 'class').map(({ a }) => a.value),
    ids: attrs.filter(({ a }) => a.name === 'id').map(({ a }) => a.value),
    animatedLinks: all.filter((el) => /^(animate|set)$/.test(el.localName) && /href/i.test(el.getAttribute('attributeName') ?? '')).length,
    objects: all.filter((el) => el.localName === 'object').map((o) => o.getAttribute('data')),
    autoplay: attrs.filter(({ a }) => a.localName.toLowerCase() === 'autoplay').length,
    inlineFrames: attrs.filter(({ el, a }) => a.name === 'srcdoc' || (/^(iframe|object)$/.test(el.localName) && /^(src|data)$/.test(a.name) && !a.value.startsWith('blob:'))).length,
  };
};
`;
