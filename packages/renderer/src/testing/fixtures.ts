// Small books built in code for tests and benchmarks: EPUB 3 and 2,
// fixed-layout EPUB, FB2 and its zipped form, and a comic archive.

import { zlibSync } from 'fflate';
import { deflatedZeros } from './deflatedZeros';
import { crc32, writeZip, type ZipEntry } from './zipWriter';

const enc = new TextEncoder();

function pngChunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  const v = new DataView(out.buffer);
  v.setUint32(0, data.length);
  out.set(enc.encode(type), 4);
  out.set(data, 8);
  v.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

function png(width: number, height: number, colourType: number, zlibData: Uint8Array): Uint8Array {
  const ihdr = new Uint8Array(13);
  const hv = new DataView(ihdr.buffer);
  hv.setUint32(0, width);
  hv.setUint32(4, height);
  ihdr.set([8, colourType, 0, 0, 0], 8);
  const parts = [
    new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk('IHDR', ihdr),
    pngChunk('IDAT', zlibData),
    pngChunk('IEND', new Uint8Array()),
  ];
  const out = new Uint8Array(parts.reduce((a, p) => a + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

/** A solid-colour PNG. */
export function makePng(width: number, height: number, rgb: [number, number, number]): Uint8Array {
  const row = new Uint8Array(1 + width * 3);
  for (let x = 0; x < width; x++) row.set(rgb, 1 + x * 3);
  const raw = new Uint8Array(row.length * height);
  for (let y = 0; y < height; y++) raw.set(row, y * row.length);
  return png(width, height, 2, zlibSync(raw));
}

/**
 * A grey PNG that declares `width` × `height` pixels but carries about
 * `rows` rows of them, black: a few hundred kilobytes that ask a decoder for
 * gigabytes.
 */
export function makeHugePng(width: number, height: number, rows: number): Uint8Array {
  const { data, size } = deflatedZeros(rows * (1 + width));
  const zlib = new Uint8Array(2 + data.length + 4);
  zlib.set([0x78, 0x01]);
  zlib.set(data, 2);
  // Adler-32 of `size` zero bytes: the byte sum stays 1, the running sum grows by 1 a byte.
  new DataView(zlib.buffer).setUint32(2 + data.length, (((size % 65521) << 16) | 1) >>> 0);
  return png(width, height, 0, zlib);
}

const CONTAINER = `<?xml version="1.0"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles>
</container>`;

/** A section document; a null `lang` names no language on its root. */
export const xhtml = (
  title: string,
  body: string,
  lang: string | null = 'en',
  head = '',
) => `<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"${lang === null ? '' : ` lang="${lang}" xml:lang="${lang}"`}>
<head><title>${title}</title>${head}</head>
<body>${body}</body>
</html>`;

export interface Chapter {
  title: string;
  body: string;
  /** The markup of its contents entry; its title when not given. */
  entry?: string;
  /** The properties of its spine item. */
  properties?: string;
  /** Markup for its head, in place of a fixed-layout book's viewport meta. */
  head?: string;
}

export const CHAPTER_ONE: Chapter = {
  title: 'Chapter One',
  body: `<h1 id="c1">Chapter One</h1>
<p id="p1">The quick brown fox jumps over the lazy dog. It was a bright cold day in April.</p>
<p id="p2">Read the <a href="chapter2.xhtml#c2">next chapter</a> or visit <a href="https://example.org/">the site</a>.</p>
<pre><code>const answer = 42;</code></pre>
<p id="p3" lang="zh">我们学习中文。</p>
<script>window.parent.__ovraBookScriptRan = true;</script>
<p id="p4">Last paragraph of the first chapter.</p>`,
};

export const CHAPTER_TWO: Chapter = {
  title: 'Chapter Two',
  body: `<h1 id="c2">Chapter Two</h1>
<p>Second chapter text begins here. Nothing more to say.</p>
<div><p>Nested paragraph inside a division.</p></div>`,
};

export interface Epub3Options {
  chapters?: Chapter[];
  title?: string;
  lang?: string;
  /** Attributes written on the title as they are, such as its own language and direction. */
  titleAttributes?: string;
  /** The language written on each section document, the book's by default; null for none. */
  sectionLang?: string | null;
  fixedLayout?: boolean;
  /** A fixed-layout book's rendition:spread; "none" when not given. */
  spread?: string;
  /** The fixed-layout pages' size in CSS pixels, or their viewport meta's content; 600×800 when not given. */
  viewport?: { width: number; height: number } | string;
  rtl?: boolean;
  /** A style sheet every chapter links, as `style.css`. */
  stylesheet?: string;
  /** More manifest items beside the chapters, with their files. */
  resources?: { id: string; href: string; type: string; data: string | Uint8Array; properties?: string }[];
  /** More rendition metadata, written into the package's metadata as it is. */
  renditionMeta?: string;
}

/** An EPUB 3 with a cover page, a navigation document and the given chapters. */
export const makeEpub3 = (options: Epub3Options = {}): Uint8Array => writeZip(epub3Entries(options));

/** The files of `makeEpub3`'s book, in archive order, for tests that damage one of them. */
export function epub3Entries(options: Epub3Options = {}): ZipEntry[] {
  const chapters = options.chapters ?? [CHAPTER_ONE, CHAPTER_TWO];
  const title = options.title ?? 'A Two Chapter Book';
  const lang = options.lang ?? 'en';
  const sectionLang = options.sectionLang === undefined ? lang : options.sectionLang;
  const names = chapters.map((_, i) => `chapter${i + 1}.xhtml`);
  const fxlMeta = options.fixedLayout
    ? `<meta property="rendition:layout">pre-paginated</meta><meta property="rendition:spread">${options.spread ?? 'none'}</meta>`
    : '';
  const page = options.viewport ?? { width: 600, height: 800 };
  const viewportContent = typeof page === 'string' ? page : `width=${page.width}, height=${page.height}`;
  const viewport = options.fixedLayout ? `<meta name="viewport" content="${viewportContent}"/>` : '';
  const sheet = options.stylesheet === undefined ? '' : '<link rel="stylesheet" type="text/css" href="style.css"/>';
  const opf = `<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="uid" prefix="rendition: http://www.idpf.org/vocab/rendition/#">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:identifier id="uid">urn:uuid:00000000-0000-4000-8000-000000000001</dc:identifier>
<dc:identifier>urn:isbn:9780000000002</dc:identifier>
<dc:title id="t"${options.titleAttributes ? ` ${options.titleAttributes}` : ''}>${title}</dc:title>
<meta refines="#t" property="file-as">Two Chapter Book, A</meta>
<dc:creator id="a1">Ada Writer</dc:creator>
<meta refines="#a1" property="file-as">Writer, Ada</meta>
<dc:creator id="a2">Bo Second</dc:creator>
<dc:language>${lang}</dc:language>
<dc:language>fr</dc:language>
<dc:publisher>Fixture Press</dc:publisher>
<dc:date>2020-05-01</dc:date>
<dc:subject>Testing</dc:subject>
<dc:subject>Books</dc:subject>
<dc:description>A tiny book.</dc:description>
<meta property="belongs-to-collection" id="s">Fixture Series</meta>
<meta refines="#s" property="collection-type">series</meta>
<meta refines="#s" property="group-position">2</meta>
<meta property="dcterms:modified">2020-05-01T00:00:00Z</meta>
${fxlMeta}${options.renditionMeta ?? ''}
</metadata>
<manifest>
<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
<item id="cover-image" href="cover.png" media-type="image/png" properties="cover-image"/>
<item id="cover" href="cover.xhtml" media-type="application/xhtml+xml"/>
${names.map((n, i) => `<item id="ch${i + 1}" href="${n}" media-type="application/xhtml+xml"/>`).join('\n')}
${sheet && '<item id="css" href="style.css" media-type="text/css"/>'}
${(options.resources ?? []).map((r) => `<item id="${r.id}" href="${r.href}" media-type="${r.type}"${r.properties ? ` properties="${r.properties}"` : ''}/>`).join('\n')}
</manifest>
<spine${options.rtl ? ' page-progression-direction="rtl"' : ''}>
<itemref idref="cover"/>
${chapters.map((c, i) => `<itemref idref="ch${i + 1}"${c.properties ? ` properties="${c.properties}"` : ''}/>`).join('\n')}
</spine>
</package>`;
  const nav = xhtml(
    'Contents',
    `<nav epub:type="toc"><ol>
${chapters.map((c, i) => `<li><a href="${names[i]}">${c.entry ?? c.title}</a></li>`).join('\n')}
</ol></nav>
<nav epub:type="landmarks"><ol><li><a epub:type="bodymatter" href="${names[0]}">Start</a></li></ol></nav>`,
  );
  return [
    { name: 'mimetype', data: 'application/epub+zip' },
    { name: 'META-INF/container.xml', data: CONTAINER },
    { name: 'OEBPS/content.opf', data: opf },
    { name: 'OEBPS/nav.xhtml', data: nav },
    { name: 'OEBPS/cover.png', data: makePng(8, 12, [200, 40, 40]) },
    { name: 'OEBPS/cover.xhtml', data: xhtml('Cover', '<img src="cover.png" alt="cover"/>', sectionLang, viewport) },
    ...chapters.map((c, i) => ({
      name: `OEBPS/${names[i]}`,
      data: xhtml(c.title, c.body, sectionLang, (c.head ?? viewport) + sheet),
    })),
    ...(options.stylesheet === undefined ? [] : [{ name: 'OEBPS/style.css', data: options.stylesheet }]),
    ...(options.resources ?? []).map((r) => ({ name: `OEBPS/${r.href}`, data: r.data })),
  ];
}

/** An EPUB 2 with an NCX table of contents and a guide; `navLabels` replaces its entries' label markup. */
export function makeEpub2(navLabels: [string, string] = ['<text>Erstes</text>', '<text>Zweites</text>']): Uint8Array {
  const opf = `<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="uid">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:opf="http://www.idpf.org/2007/opf">
<dc:identifier id="uid" opf:scheme="ISBN">9781111111113</dc:identifier>
<dc:title>Old Style Book</dc:title>
<dc:creator opf:file-as="Author, Old" opf:role="aut">Old Author</dc:creator>
<dc:creator opf:role="trl">Tran Slator</dc:creator>
<dc:language>de</dc:language>
<meta name="calibre:series" content="Old Series"/>
<meta name="calibre:series_index" content="3"/>
<meta name="cover" content="cover-image"/>
</metadata>
<manifest>
<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
<item id="cover-image" href="cover.png" media-type="image/png"/>
<item id="ch1" href="ch1.html" media-type="application/xhtml+xml"/>
<item id="ch2" href="ch2.html" media-type="application/xhtml+xml"/>
</manifest>
<spine toc="ncx"><itemref idref="ch1"/><itemref idref="ch2"/></spine>
<guide><reference type="text" title="Start" href="ch1.html"/></guide>
</package>`;
  const ncx = `<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><navMap>
<navPoint id="n1" playOrder="1"><navLabel>${navLabels[0]}</navLabel><content src="ch1.html"/></navPoint>
<navPoint id="n2" playOrder="2"><navLabel>${navLabels[1]}</navLabel><content src="ch2.html"/></navPoint>
</navMap></ncx>`;
  return writeZip([
    { name: 'mimetype', data: 'application/epub+zip' },
    { name: 'META-INF/container.xml', data: CONTAINER },
    { name: 'OEBPS/content.opf', data: opf },
    { name: 'OEBPS/toc.ncx', data: ncx },
    { name: 'OEBPS/cover.png', data: makePng(4, 6, [10, 120, 10]) },
    {
      name: 'OEBPS/ch1.html',
      data: xhtml('Eins', '<p>Der erste Absatz des Buches.</p><p>Noch ein Satz hier.</p>', 'de'),
    },
    { name: 'OEBPS/ch2.html', data: xhtml('Zwei', '<p>Das zweite Kapitel.</p>', 'de') },
  ]);
}

export const makeFixedLayoutEpub = (viewport?: Epub3Options['viewport']) =>
  makeEpub3({
    title: 'Fixed Pages',
    fixedLayout: true,
    viewport,
    chapters: [
      { title: 'Page One', body: '<p>First fixed page.</p>' },
      { title: 'Page Two', body: '<p>Second fixed page.</p>' },
    ],
  });

export function makeFb2Text(): string {
  return `<?xml version="1.0" encoding="UTF-8"?>
<FictionBook xmlns="http://www.gribuser.ru/xml/fictionbook/2.0" xmlns:l="http://www.w3.org/1999/xlink">
<description><title-info><genre>prose</genre>
<author><first-name>Ivan</first-name><last-name>Petrov</last-name></author>
<book-title>Fiction Sample</book-title><lang>ru</lang></title-info>
<document-info><id>fb2-fixture-1</id></document-info></description>
<body>
<section><title><p>Глава первая</p></title><p>Мы читаем книгу.</p><p>Второй абзац главы.</p></section>
<section><title><p>Глава вторая</p></title><p>Конец истории.</p></section>
</body>
</FictionBook>`;
}

export const makeFb2 = (): Uint8Array => enc.encode(makeFb2Text());
export const makeFbz = (): Uint8Array => writeZip([{ name: 'book.fb2', data: makeFb2Text() }]);

/** A comic archive of `pages` solid-colour images, stored out of order on purpose. */
export function makeCbz(pages = 3): Uint8Array {
  const entries: ZipEntry[] = [];
  for (let i = pages; i >= 1; i--)
    entries.push({ name: `page${String(i).padStart(2, '0')}.png`, data: makePng(60, 90, [i * 60, 80, 200]) });
  entries.push({ name: 'ComicInfo.xml', data: '<ComicInfo><Title>Comic</Title></ComicInfo>' });
  return writeZip(entries);
}

const WORDS =
  'lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore et dolore magna aliqua'.split(
    ' ',
  );

/** A long book of `chapters` chapters of `paragraphs` paragraphs, deterministic text. */
export function makeLongEpub(
  chapters: number,
  paragraphs: number,
  wordsPerParagraph = 60,
  title = 'Long Book',
): Uint8Array {
  let w = 0;
  const list: Chapter[] = [];
  for (let c = 0; c < chapters; c++) {
    const ps: string[] = [];
    for (let p = 0; p < paragraphs; p++) {
      const words: string[] = [];
      for (let i = 0; i < wordsPerParagraph; i++) words.push(WORDS[w++ % WORDS.length] as string);
      ps.push(`<p>${words.join(' ')}.</p>`);
    }
    list.push({ title: `Chapter ${c + 1}`, body: `<h1>Chapter ${c + 1}</h1>\n${ps.join('\n')}` });
  }
  return makeEpub3({ title, chapters: list });
}

/** One chapter nested `depth` elements deep, each level a division with a few words of its own. */
export function makeDeepEpub(depth: number): Uint8Array {
  const body = `${'<div>Deeper words here. '.repeat(depth)}<p>The innermost paragraph.</p>${'</div>'.repeat(depth)}`;
  return makeEpub3({ title: 'Deep Book', chapters: [{ title: 'Deep', body }] });
}

/** One chapter of `paragraphs` short paragraphs side by side. */
export function makeWideEpub(paragraphs: number): Uint8Array {
  const body = Array.from({ length: paragraphs }, (_, i) => `<p>Paragraph ${i} has words.</p>`).join('\n');
  return makeEpub3({ title: 'Wide Book', chapters: [{ title: 'Wide', body }] });
}
