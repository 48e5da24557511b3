// EPUBs whose spine holds sections other than well-formed XHTML: an SVG
// drawing alone, and one among XHTML sections next to a section whose
// markup has errors.

import type { ZipEntry } from '@ovra/renderer/testing';

const page = (title: string, body: string) =>
  `<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml"><head><title>${title}</title></head><body>${body}</body></html>`;

/** The text of the SVG section, drawn as two lines. */
export const DRAWN_WORDS = ['A drawing with words', 'and a second line'];

const DRAWING =
  '<?xml version="1.0" encoding="UTF-8"?>\n' +
  '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" width="100%" height="100%" viewBox="0 0 600 800" preserveAspectRatio="xMidYMid meet">' +
  '<rect width="600" height="800" fill="#d0e0f0"/><image id="pic" xlink:href="pic.png" x="200" y="300" width="200" height="100"/>' +
  `<text x="40" y="120" font-size="40">${DRAWN_WORDS[0]}</text><text x="40" y="200" font-size="40">${DRAWN_WORDS[1]}</text></svg>`;

/** A section an XML parser refuses (an undeclared entity and an unclosed element), whose text holds `MISPARSED_WORD`. */
export const MISPARSED_WORD = 'zebra';
const MALFORMED =
  '<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml"><head><title>M</title></head>' +
  `<body><p id="m">A&nbsp;${MISPARSED_WORD} crossed<br>the broken road.</p></body></html>`;

interface Item {
  id: string;
  href: string;
  type: string;
  text: string;
}

const ITEMS: Record<string, Item> = {
  before: {
    id: 'before',
    href: 'before.xhtml',
    type: 'application/xhtml+xml',
    text: page('B', '<p>Before the drawing.</p>'),
  },
  drawing: { id: 'drawing', href: 'drawing.svg', type: 'image/svg+xml', text: DRAWING },
  malformed: { id: 'malformed', href: 'malformed.xhtml', type: 'application/xhtml+xml', text: MALFORMED },
  after: {
    id: 'after',
    href: 'after.xhtml',
    type: 'application/xhtml+xml',
    text: page('A', '<p>After the drawing.</p>'),
  },
};

/** Spines of the two books, by item. */
export const DRAWING_ALONE = ['drawing'];
export const MIXED_SPINE = ['before', 'drawing', 'malformed', 'after'];

export interface SectionKindsBook {
  entries: ZipEntry[];
  /** The PNG the drawing shows, for the page to fill in. */
  png: string;
}

export function sectionKindsBook(spine: string[], options: { fixedLayout?: boolean } = {}): SectionKindsBook {
  const items = spine.map((id) => ITEMS[id] as Item);
  const opf = `<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="uid" prefix="rendition: http://www.idpf.org/vocab/rendition/#">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="uid">urn:uuid:00000000-0000-4000-8000-0000000000d5</dc:identifier>
<dc:title>Drawings</dc:title><dc:language>en</dc:language><meta property="dcterms:modified">2020-01-01T00:00:00Z</meta>${
    options.fixedLayout ? '<meta property="rendition:layout">pre-paginated</meta>' : ''
  }</metadata>
<manifest><item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
<item id="pic" href="pic.png" media-type="image/png"/>
${items.map((i) => `<item id="${i.id}" href="${i.href}" media-type="${i.type}"/>`).join('\n')}
</manifest>
<spine>${items.map((i) => `<itemref idref="${i.id}"/>`).join('')}</spine>
</package>`;
  const nav = page(
    'Contents',
    `<nav xmlns:epub="http://www.idpf.org/2007/ops" epub:type="toc"><ol>${items
      .map((i) => `<li><a href="${i.href}">${i.id}</a></li>`)
      .join('')}</ol></nav>`,
  );
  const entries: ZipEntry[] = [
    { name: 'mimetype', data: 'application/epub+zip' },
    {
      name: 'META-INF/container.xml',
      data: '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>',
    },
    { name: 'OEBPS/content.opf', data: opf },
    { name: 'OEBPS/nav.xhtml', data: nav },
    ...items.map((i) => ({ name: `OEBPS/${i.href}`, data: i.text })),
  ];
  return { entries, png: 'OEBPS/pic.png' };
}
