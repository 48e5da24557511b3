// Packs converted text into an EPUB 3 book: a package document with the
// metadata, a navigation document and one content document.

import type { ImportMetadata } from './metadata';
import { writeStoredZip } from './storedZip';
import { xmlText } from './xmlText';

export const EPUB_MEDIA_TYPE = 'application/epub+zip';
export const TEXT_IMPORT_IDENTIFIER = 'urn:ovra:text-import';
// EPUB 3 requires a modification time; a fixed one keeps the bytes stable.
const MODIFIED = '1980-01-01T00:00:00Z';
// A language must be a well-formed tag or the package is invalid.
const LANGUAGE_TAG = /^[a-z]{2,8}(?:-[a-z0-9]{1,8})*$/i;

const XHTML_HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE html>\n';

function packageDocument(meta: ImportMetadata, title: string, language: string): string {
  const lines = [
    `<dc:identifier id="bookid">${xmlText(meta.identifier || TEXT_IMPORT_IDENTIFIER)}</dc:identifier>`,
    `<dc:title>${xmlText(title)}</dc:title>`,
    `<dc:language>${xmlText(language)}</dc:language>`,
  ];
  if (meta.author) lines.push(`<dc:creator>${xmlText(meta.author)}</dc:creator>`);
  if (meta.publisher) lines.push(`<dc:publisher>${xmlText(meta.publisher)}</dc:publisher>`);
  if (meta.publishedDate) lines.push(`<dc:date>${xmlText(meta.publishedDate)}</dc:date>`);
  if (meta.description) lines.push(`<dc:description>${xmlText(meta.description)}</dc:description>`);
  for (const subject of meta.subjects ?? []) lines.push(`<dc:subject>${xmlText(subject)}</dc:subject>`);
  if (meta.seriesName) {
    lines.push(`<meta property="belongs-to-collection" id="series01">${xmlText(meta.seriesName)}</meta>`);
    lines.push('<meta refines="#series01" property="collection-type">series</meta>');
    if (meta.seriesIndex !== undefined) {
      lines.push(`<meta refines="#series01" property="group-position">${meta.seriesIndex}</meta>`);
    }
  }
  lines.push(`<meta property="dcterms:modified">${MODIFIED}</meta>`);
  return `<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="bookid">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
${lines.join('\n')}
</metadata>
<manifest>
<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
<item id="content" href="content.xhtml" media-type="application/xhtml+xml"/>
</manifest>
<spine>
<itemref idref="content"/>
</spine>
</package>
`;
}

const CONTAINER = `<?xml version="1.0" encoding="UTF-8"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
<rootfiles>
<rootfile full-path="content.opf" media-type="application/oebps-package+xml"/>
</rootfiles>
</container>
`;

const navDocument = (
  title: string,
  language: string,
) => `${XHTML_HEAD}<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" xml:lang="${xmlText(language)}">
<head><meta charset="utf-8"/><title>${xmlText(title)}</title></head>
<body>
<nav epub:type="toc" id="toc"><ol><li><a href="content.xhtml">${xmlText(title)}</a></li></ol></nav>
</body>
</html>
`;

const contentDocument = (
  title: string,
  language: string,
  body: string,
) => `${XHTML_HEAD}<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="${xmlText(language)}">
<head><meta charset="utf-8"/><title>${xmlText(title)}</title></head>
<body>
${body}
</body>
</html>
`;

/** The EPUB bytes of a converted body (XHTML markup, already escaped) and its metadata. */
export function buildEpub(meta: ImportMetadata, body: string): Uint8Array<ArrayBuffer> {
  const title = meta.title || 'Untitled';
  const language = meta.language && LANGUAGE_TAG.test(meta.language) ? meta.language : 'en';
  const encoder = new TextEncoder();
  const entry = (path: string, text: string) => ({ path, bytes: encoder.encode(text) });
  return writeStoredZip([
    entry('mimetype', EPUB_MEDIA_TYPE),
    entry('META-INF/container.xml', CONTAINER),
    entry('content.opf', packageDocument(meta, title, language)),
    entry('nav.xhtml', navDocument(title, language)),
    entry('content.xhtml', contentDocument(title, language, body)),
  ]);
}
