// An EPUB whose spine and images lean on manifest fallbacks: spine items of
// JSON and XML standing in for XHTML, images and an object in a format no
// webview draws, each naming a PNG, a spine item of such a format naming
// nothing, and one whose file is missing from the archive.

import type { ZipEntry } from '@ovra/renderer/testing';

const page = (title: string, body: string) =>
  `<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml"><head><title>${title}</title></head><body>${body}</body></html>`;

interface Item {
  id: string;
  href: string;
  type: string;
  fallback?: string;
  /** Text of the file; absent when the file is missing, or a PNG of `png` pixels. */
  text?: string;
  png?: [number, number];
}

const ITEMS: Item[] = [
  { id: 'json', href: 'data.json', type: 'application/json', fallback: 'json-page', text: '{"shown": false}' },
  {
    id: 'json-page',
    href: 'json.xhtml',
    type: 'application/xhtml+xml',
    text: page('J', '<p>In place of the JSON.</p>'),
  },
  { id: 'xml', href: 'data.xml', type: 'application/xml', fallback: 'xml-page', text: '<data>raw xml text</data>' },
  // The XML's page sits in a folder of its own and loads an image from there.
  {
    id: 'xml-page',
    href: 'pages/xml.xhtml',
    type: 'application/xhtml+xml',
    text: page('X', '<p>In place of the XML.</p><img id="near" src="near.png" alt=""/>'),
  },
  { id: 'near', href: 'pages/near.png', type: 'image/png', png: [7, 5] },
  {
    id: 'images',
    href: 'images.xhtml',
    type: 'application/xhtml+xml',
    text: page(
      'I',
      '<p>Pictures.</p><img id="psd" src="pic.psd" alt=""/><object id="obj" data="drawing.psd"></object>',
    ),
  },
  { id: 'psd', href: 'pic.psd', type: 'image/vnd.adobe.photoshop', fallback: 'tiff', text: '8BPS not an image' },
  // A format a webview may not draw either: the chain goes on to the PNG.
  { id: 'tiff', href: 'pic.tiff', type: 'image/tiff', fallback: 'png', text: 'II* not an image' },
  { id: 'png', href: 'pic.png', type: 'image/png', png: [20, 10] },
  { id: 'drawing', href: 'drawing.psd', type: 'image/vnd.adobe.photoshop', fallback: 'drawing-png', text: '8BPS' },
  { id: 'drawing-png', href: 'drawing.png', type: 'image/png', png: [30, 15] },
  { id: 'raw', href: 'raw.psd', type: 'image/vnd.adobe.photoshop', text: '8BPS nothing to show instead' },
  { id: 'missing', href: 'missing.xhtml', type: 'application/xhtml+xml' },
  { id: 'last', href: 'last.xhtml', type: 'application/xhtml+xml', text: page('L', '<p>The last chapter.</p>') },
];

/** The spine, in order, with what each section should read. */
export const FALLBACK_SPINE = [
  { idref: 'json', reads: 'In place of the JSON.' },
  { idref: 'xml', reads: 'In place of the XML.' },
  { idref: 'images', reads: 'Pictures.' },
  { idref: 'raw', reads: 'This part of the book could not be shown.' },
  { idref: 'missing', reads: 'This part of the book could not be shown.' },
  { idref: 'last', reads: 'The last chapter.' },
];

export interface FallbackBook {
  entries: ZipEntry[];
  /** Entries to fill in the page with a PNG of the given size. */
  pngs: Array<{ name: string; size: [number, number] }>;
}

export function fallbackBook(): FallbackBook {
  const manifest = ITEMS.map(
    (i) =>
      `<item id="${i.id}" href="${i.href}" media-type="${i.type}"${i.fallback ? ` fallback="${i.fallback}"` : ''}/>`,
  ).join('\n');
  const opf = `<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="uid">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="uid">urn:uuid:00000000-0000-4000-8000-0000000000fb</dc:identifier>
<dc:title>Fallbacks</dc:title><dc:language>en</dc:language><meta property="dcterms:modified">2020-01-01T00:00:00Z</meta></metadata>
<manifest><item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
${manifest}
</manifest>
<spine>${FALLBACK_SPINE.map((s) => `<itemref idref="${s.idref}"/>`).join('')}</spine>
</package>`;
  const nav = page(
    'Contents',
    '<nav xmlns:epub="http://www.idpf.org/2007/ops" epub:type="toc"><ol><li><a href="data.xml">The XML</a></li></ol></nav>',
  );
  const entries: ZipEntry[] = [
    { name: 'mimetype', data: 'application/epub+zip' },
    {
      name: 'META-INF/container.xml',
      data: '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>',
    },
    { name: 'OEBPS/content.opf', data: opf },
    { name: 'OEBPS/nav.xhtml', data: nav },
    ...ITEMS.filter((i) => i.text !== undefined || i.png).map((i) => ({
      name: `OEBPS/${i.href}`,
      data: i.text ?? '',
    })),
  ];
  const pngs = ITEMS.flatMap((i) => (i.png ? [{ name: `OEBPS/${i.href}`, size: i.png }] : []));
  return { entries, pngs };
}
