// The archives we generate: readable by an ordinary ZIP reader, entries
// stored at the fixed date in the fixed order, and byte for byte the same
// on every run (pinned by golden SHA-256s).

import { createHash } from 'node:crypto';
import { unzipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import {
  buildCbz,
  type ComicArchiveEntry,
  ComicConversionError,
  comparePagePaths,
  normalizeEntryPath,
} from './comicToCbz';
import { buildEpub } from './epubPackage';
import { crc32, writeStoredZip } from './storedZip';
import { convertTextToEpub } from './textToEpub';

const sha256 = (bytes: Uint8Array) => createHash('sha256').update(bytes).digest('hex');
const bytes = (text: string) => new TextEncoder().encode(text);
const text = (data: Uint8Array | undefined) => new TextDecoder().decode(data);

interface CentralEntry {
  name: string;
  method: number;
  time: number;
  date: number;
  flags: number;
  extra: number;
}

// Walks the central directory as a strict reader would.
function centralDirectory(zip: Uint8Array): CentralEntry[] {
  const view = new DataView(zip.buffer, zip.byteOffset, zip.byteLength);
  const end = zip.length - 22;
  expect(view.getUint32(end, true)).toBe(0x06054b50);
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const out: CentralEntry[] = [];
  for (let i = 0; i < count; i++) {
    expect(view.getUint32(at, true)).toBe(0x02014b50);
    const nameLength = view.getUint16(at + 28, true);
    const local = view.getUint32(at + 42, true);
    expect(view.getUint32(local, true)).toBe(0x04034b50);
    out.push({
      name: text(zip.subarray(at + 46, at + 46 + nameLength)),
      flags: view.getUint16(at + 8, true),
      method: view.getUint16(at + 10, true),
      time: view.getUint16(at + 12, true),
      date: view.getUint16(at + 14, true),
      extra: view.getUint16(local + 28, true),
    });
    at += 46 + nameLength;
  }
  return out;
}

describe('writeStoredZip', () => {
  it('computes the standard CRC-32', () => {
    expect(crc32(bytes('123456789'))).toBe(0xcbf43926);
    expect(crc32(new Uint8Array())).toBe(0);
  });

  it('stores every entry uncompressed at 1980-01-01 00:00 in the given order, readable by a ZIP reader', () => {
    const zip = writeStoredZip([
      { path: 'b.txt', bytes: bytes('second') },
      { path: 'ä/ü.txt', bytes: bytes('umlaut') },
      { path: 'empty', bytes: new Uint8Array() },
    ]);
    expect(centralDirectory(zip)).toEqual([
      { name: 'b.txt', method: 0, time: 0, date: 0x21, flags: 0, extra: 0 },
      { name: 'ä/ü.txt', method: 0, time: 0, date: 0x21, flags: 0x800, extra: 0 },
      { name: 'empty', method: 0, time: 0, date: 0x21, flags: 0, extra: 0 },
    ]);
    const read = unzipSync(zip);
    expect(Object.keys(read)).toEqual(['b.txt', 'ä/ü.txt', 'empty']);
    expect(text(read['ä/ü.txt'])).toBe('umlaut');
  });
});

describe('text to EPUB', () => {
  const markdown = bytes(
    [
      '---',
      'title: "Golden <Book> & Co"',
      'author: Ann Example',
      'language: de',
      'date: 2020-05-01',
      'tags: [one, two]',
      'series: Saga',
      'series_index: 3',
      '---',
      '# Start',
      'Some *text* with [a link](https://example.org) and `code`.',
    ].join('\n'),
  );

  it('packs a Markdown file in the fixed entry order with its metadata escaped', () => {
    const book = convertTextToEpub(markdown, 'golden.md', 'md');
    expect(book).toMatchObject({ name: 'Golden <Book> & Co.epub', type: 'application/epub+zip' });
    expect(centralDirectory(book.bytes).map((e) => [e.name, e.method, e.date, e.extra])).toEqual([
      ['mimetype', 0, 0x21, 0],
      ['META-INF/container.xml', 0, 0x21, 0],
      ['content.opf', 0, 0x21, 0],
      ['nav.xhtml', 0, 0x21, 0],
      ['content.xhtml', 0, 0x21, 0],
    ]);
    // The mimetype must be the very first bytes after the first local header.
    expect(text(book.bytes.subarray(30, 38))).toBe('mimetype');
    expect(text(book.bytes.subarray(38, 58))).toBe('application/epub+zip');
    const files = unzipSync(book.bytes);
    const opf = text(files['content.opf']);
    expect(opf).toContain('<dc:title>Golden &lt;Book&gt; &amp; Co</dc:title>');
    expect(opf).toContain('<dc:identifier id="bookid">urn:ovra:text-import</dc:identifier>');
    expect(opf).toContain('<dc:language>de</dc:language>');
    expect(opf).toContain('<dc:subject>one</dc:subject>\n<dc:subject>two</dc:subject>');
    expect(opf).toContain('<meta refines="#series01" property="group-position">3</meta>');
    expect(text(files['content.xhtml'])).toContain(
      '<p>Some <em>text</em> with <a href="https://example.org">a link</a>',
    );
  });

  it.each([
    ['Markdown', () => convertTextToEpub(markdown, 'golden.md', 'md').bytes, 'GOLDEN_MD'],
    [
      'plain text',
      () => convertTextToEpub(bytes('《三体》\n\n第一章\r\n正文'), '《三体》刘慈欣.txt', 'txt').bytes,
      'GOLDEN_TXT',
    ],
    ['no metadata at all', () => buildEpub({}, '<p></p>'), 'GOLDEN_EMPTY'],
  ])('gives the same bytes for %s on every run', (_label, make, golden) => {
    expect(sha256(make())).toBe(sha256(make()));
    expect(sha256(make())).toBe(GOLDEN[golden]);
  });

  it('falls back to a valid language, "Untitled" and the default identifier', () => {
    const opf = text(unzipSync(buildEpub({ language: 'English (UK)' }, '<p></p>'))['content.opf']);
    expect(opf).toContain('<dc:title>Untitled</dc:title>');
    expect(opf).toContain('<dc:language>en</dc:language>');
    expect(opf).not.toContain('dc:creator');
  });
});

// A change here changes the hash, and so the identity, of every book
// imported from text or converted from a comic archive: only on purpose.
const GOLDEN: Record<string, string> = {
  GOLDEN_MD: 'd1eb371e1b16cd02d55b9eefc3574e9e876ad261c77aca89c0b45bc3becec7cf',
  GOLDEN_TXT: '42e3006fd2dd0dc918d0cf8d113f819bc96727d06e1943f87841b1fd6265d98e',
  GOLDEN_EMPTY: '1ef00f57018b1466302e9a777a111feb92841fda722b681fab565eedfae65e94',
  GOLDEN_CBZ: '52a6fdd3635f0d926b8183fa6b875228cc464c4851ef03cd03f62b908aa438f1',
};

describe('comic pages to CBZ', () => {
  const page = (path: string, fill = 1): ComicArchiveEntry => ({ path, bytes: new Uint8Array([fill, fill]) });

  it('keeps pages and ComicInfo.xml only, in reading order, with lower-case extensions', () => {
    const cbz = buildCbz([
      page('10.JPG'),
      page('2.jpg'),
      page('1.jpg'),
      page('Thumbs.db'),
      page('cover.png', 0),
      { path: 'empty.png', bytes: new Uint8Array() },
      { path: 'dir.png', bytes: new Uint8Array([1]), regular: false },
      page('meta/ComicInfo.XML'),
      page('Écran.jpg'),
      page('a.jpg'),
    ]);
    expect(centralDirectory(cbz).map((e) => e.name)).toEqual([
      '1.jpg',
      '2.jpg',
      '10.jpg',
      'a.jpg',
      'cover.png',
      'Écran.jpg',
      'meta/ComicInfo.xml',
    ]);
    expect(sha256(cbz)).toBe(GOLDEN.GOLDEN_CBZ);
  });

  it.each([
    ['no image', [page('ComicInfo.xml'), page('notes.txt')], 'failed', 'no images in archive'],
    [
      'an encrypted page',
      [page('1.jpg'), { ...page('2.jpg'), encrypted: true }],
      'encrypted',
      'archive is password-protected',
    ],
  ])('refuses an archive with %s', (_label, entries, reason, message) => {
    const error = (() => {
      try {
        buildCbz(entries);
      } catch (e) {
        return e;
      }
    })();
    expect(error).toBeInstanceOf(ComicConversionError);
    expect(error).toMatchObject({ reason, message });
  });

  it.each([
    ['../../etc/passwd.jpg', 'etc/passwd.jpg'],
    ['/abs/./a.png', 'abs/a.png'],
    ['win\\dir\\p.jpg', 'win/dir/p.jpg'],
  ])('keeps %j inside the archive as %j', (path, normal) => {
    expect(normalizeEntryPath(path)).toBe(normal);
  });

  it('orders names with equal collation keys by code units', () => {
    expect(['b.jpg', 'A.jpg', 'a.jpg'].sort(comparePagePaths)).toEqual(['A.jpg', 'a.jpg', 'b.jpg']);
  });
});
