// An EPUB whose every section tries something: script files and inline
// scripts, handlers, policies hidden behind comments, instructions, CDATA
// and look-alike heads, inline frames, plugins, refreshes, bases, style
// sheets and attributes pointing at a beacon, and links of every kind.
// Every outside reference points at `beacon`; every script would record
// itself in the page's `__hostileRan` and call the beacon.

import type { ZipEntry } from '@ovra/renderer/testing';

const XHTML_NS = 'http://www.w3.org/1999/xhtml';

export interface HostileSection {
  href: string;
  mediaType: string;
  text: string;
}

export interface HostileBook {
  /** Zip entries; the one named in `png` is filled with a picture in the page. */
  entries: ZipEntry[];
  png: string;
  sections: HostileSection[];
}

export function hostileBook(beacon: string): HostileBook {
  const run = (label: string) =>
    `(function(){try{top.__hostileRan.push('${label}')}catch(e){}try{navigator.sendBeacon('${beacon}/run-${label}')}catch(e){}})()`;
  const page = (o: { beforeHead?: string; head?: string; body: string; bodyAttrs?: string }) =>
    `<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="${XHTML_NS}" xmlns:xlink="http://www.w3.org/1999/xlink">` +
    `${o.beforeHead ?? ''}<head><title>t</title>${o.head ?? ''}</head><body${o.bodyAttrs ?? ''}>${o.body}</body></html>`;
  const sections: HostileSection[] = [
    {
      href: 'comment.xhtml',
      mediaType: 'application/xhtml+xml',
      text: page({
        beforeHead: '<!-- <head> -->',
        head: `<link rel="stylesheet" href="${beacon}/link-css"/>`,
        body: `<p>A comment before the head.</p><script src="run.txt"/><script>${run('inline')}</script><img src="${beacon}/img"/>`,
      }),
    },
    {
      href: 'instruction.xhtml',
      mediaType: 'application/xhtml+xml',
      text: page({
        beforeHead: '<?pi <head>?>',
        bodyAttrs: ` onload="${run('onload')}"`,
        body: `<p>An instruction before the head.</p><script src="run.js"/><img src="missing.png" onerror="${run('onerror')}"/>`,
      }),
    },
    {
      href: 'cdata.xhtml',
      mediaType: 'application/xhtml+xml',
      text: page({
        beforeHead: '<![CDATA[<head>]]>',
        body:
          `<p>CDATA before the head.</p><iframe srcdoc="&lt;img src='${beacon}/srcdoc'&gt;"></iframe>` +
          `<object data="${beacon}/object"></object><embed src="${beacon}/embed"/><iframe src="${beacon}/iframe"></iframe>`,
      }),
    },
    {
      href: 'foreign.xhtml',
      mediaType: 'application/xhtml+xml',
      text: page({
        beforeHead: '<x:head xmlns:x="urn:x"/>',
        head: `<meta http-equiv="refresh" content="0;url=${beacon}/refresh"/><base href="${beacon}/base/"/>`,
        body: '<p>A head in another namespace.</p><img src="based.png"/>',
      }),
    },
    {
      href: 'upper.xhtml',
      mediaType: 'application/xhtml+xml',
      text:
        `<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="${XHTML_NS}"><HEAD><title>u</title></HEAD>` +
        `<body background="${beacon}/body-attribute"><p style="background-image: url(${beacon}/style-attribute)">An upper-case head.</p>` +
        `<style>p { border-image: url(${beacon}/style-element) 30 }</style></body></html>`,
    },
    {
      href: 'styled.xhtml',
      mediaType: 'application/xhtml+xml',
      text: page({
        head: '<link rel="stylesheet" href="style.css"/>',
        body: '<p class="f">A remote background and font.</p>',
      }),
    },
    {
      href: 'links.xhtml',
      mediaType: 'application/xhtml+xml',
      text: page({
        body:
          `<p><a id="web" href="${beacon}/a-link">A link to the web</a></p>` +
          `<p><img id="map" usemap="#m" src="pic.png" width="200" height="100" alt=""/></p>` +
          `<map name="m"><area href="${beacon}/area" shape="rect" coords="0,0,200,100" alt="area"/></map>` +
          `<svg xmlns="http://www.w3.org/2000/svg" width="300" height="60"><a id="svg-link" xlink:href="${beacon}/svg-link"><text x="0" y="40" font-size="30">Outside</text></a></svg>` +
          `<p><a id="js" href="javascript:${run('javascript-url')}">A script link</a></p>` +
          // The renderer does not paginate SVG documents; a frame shows this one.
          '<iframe src="picture.svg" width="400" height="120"></iframe>',
      }),
    },
  ];
  const files = [
    { href: 'run.txt', mediaType: 'text/plain', text: run('file-as-text') },
    { href: 'run.js', mediaType: 'application/javascript', text: run('file') },
    {
      href: 'style.css',
      mediaType: 'text/css',
      text:
        `@import "${beacon}/css-import"; body { background: url(${beacon}/css-background) } ` +
        `@font-face { font-family: hostile; src: url(${beacon}/css-font) } .f { font-family: hostile }`,
    },
    { href: 'pic.png', mediaType: 'image/png', text: '' },
    {
      href: 'picture.svg',
      mediaType: 'image/svg+xml',
      text:
        `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="400" height="120" onload="${run('svg-onload')}">` +
        `<script>${run('svg-script')}</script><image href="${beacon}/svg-image" width="10" height="10"/>` +
        `<rect width="10" height="10" fill="url(${beacon}/svg-fill#a)"/><a xlink:href="javascript:${run('svg-link')}"><text x="20" y="80">Script</text></a></svg>`,
    },
  ];
  const opf = `<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="uid">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="uid">urn:uuid:00000000-0000-4000-8000-0000000000ee</dc:identifier>
<dc:title>Hostile</dc:title><dc:language>en</dc:language><meta property="dcterms:modified">2020-01-01T00:00:00Z</meta></metadata>
<manifest><item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
${[...sections, ...files].map((f, i) => `<item id="i${i}" href="${f.href}" media-type="${f.mediaType}"/>`).join('\n')}
</manifest>
<spine>${sections.map((_, i) => `<itemref idref="i${i}"/>`).join('')}</spine>
</package>`;
  const nav = page({
    body: '<nav xmlns:epub="http://www.idpf.org/2007/ops" epub:type="toc"><ol><li><a href="comment.xhtml">Start</a></li></ol></nav>',
  });
  const entries: ZipEntry[] = [
    { name: 'mimetype', data: 'application/epub+zip' },
    {
      name: 'META-INF/container.xml',
      data: '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>',
    },
    { name: 'OEBPS/content.opf', data: opf },
    { name: 'OEBPS/nav.xhtml', data: nav },
    ...[...sections, ...files].map((f) => ({ name: `OEBPS/${f.href}`, data: f.text })),
  ];
  return { entries, png: 'OEBPS/pic.png', sections };
}
