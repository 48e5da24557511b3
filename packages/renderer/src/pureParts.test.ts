import { describe, expect, it } from 'vitest';
import { normalizeAnnotationOverlay, normalizeAnnotationStyle } from './annotations';
import { cropRect } from './pdf/pageCapture';
import { sectionCsp } from './csp';
import { repairEpubSeries } from './epubSeries';
import { detectFormat } from './formats';
import { resolvePdfDestination } from './pdf/destinations';
import { imageBoxes, type OpCodes } from './pdf/imageBoxes';
import { resolvePdfBaseUrl } from './pdf/loader';
import { hashText, pdfPageKey } from './pdf/pageKey';
import { pdfDateToText, pdfMetadata, splitKeywords } from './pdf/pdfMetadata';
import { groupSearchResults, type RawSearchItem } from './searchResults';
import { withoutReadingRects } from './bridges/tts';
import { crc32, writeZip } from './testing/zipWriter';

const bytes = (s: string, at = 0) => {
  const out = new Uint8Array(Math.max(68, at + s.length));
  out.set(new TextEncoder().encode(s), at);
  return out;
};
const ZIP = new Uint8Array([0x50, 0x4b, 0x03, 0x04, 0, 0]);

describe('detectFormat', () => {
  it.each([
    [ZIP, 'x.cbz', '', 'cbz'],
    [ZIP, 'x', 'application/vnd.comicbook+zip', 'cbz'],
    [ZIP, 'x.FB2.zip', '', 'fbz'],
    [ZIP, 'x.fbz', '', 'fbz'],
    [ZIP, 'x', 'application/x-zip-compressed-fb2', 'fbz'],
    [ZIP, 'x.zip', '', 'epub'],
    [bytes('%PDF-1.7'), 'x.bin', '', 'pdf'],
    [bytes('BOOKMOBI', 60), 'x.azw3', '', 'mobi'],
    [bytes('<FictionBook'), 'x.fb2', '', 'fb2'],
    [bytes('<FictionBook'), 'x', 'application/x-fictionbook+xml', 'fb2'],
    [bytes('hello'), 'x.txt', 'text/plain', null],
    [bytes('%PDF'), 'x', '', null],
  ])('%#: %s named %s (%s) is %s', (head, name, type, format) => {
    expect(detectFormat(head, name, type)).toBe(format);
  });
});

describe('section policy', () => {
  it('blocks scripts and remote loads', () => {
    const strict = sectionCsp('ovra-app://localhost');
    expect(strict).toContain("script-src 'none'");
    expect(strict).toContain("default-src 'none'");
    expect(strict).toContain('img-src blob: data: ovra-app://localhost');
    expect(strict).not.toMatch(/https?:/);
    expect(sectionCsp("x'; script-src *")).not.toContain('script-src *');
  });
});

describe('annotations', () => {
  it.each([
    ['underline', 'underline'],
    ['outline', 'highlight'],
    [undefined, 'highlight'],
    [42, 'highlight'],
  ])('style %s is %s', (style, expected) => {
    expect(normalizeAnnotationStyle(style)).toBe(expected);
  });

  it('defaults the colour and rejects records without a CFI', () => {
    expect(normalizeAnnotationOverlay({ cfi: 'epubcfi(/6/2!/4)', style: 'squiggly' })).toEqual({
      cfi: 'epubcfi(/6/2!/4)',
      style: 'squiggly',
      color: '#eab308',
    });
    expect(normalizeAnnotationOverlay({ cfi: 'javascript:1' })).toBeNull();
  });
});

describe('search grouping', () => {
  async function* stream(items: RawSearchItem[]) {
    yield* items;
  }
  const hit = (cfi: string) => ({ cfi, excerpt: { pre: '', match: cfi, post: '' } });
  it('keeps grouped hits with labels and gathers loose ones at the end, stopping at done', async () => {
    const groups = [];
    for await (const g of groupSearchResults(
      stream([{ progress: 0.5 }, hit('a'), { label: 'One', subitems: [hit('b')] }, hit('c'), 'done', hit('late')]),
    ))
      groups.push(g);
    expect(groups).toEqual([
      { label: 'One', items: [hit('b')] },
      { label: '', items: [hit('a'), hit('c')] },
    ]);
  });
});

describe('PDF metadata', () => {
  const xmp = (values: Record<string, unknown>) => ({ get: (name: string) => values[name] });
  it('takes the first present candidate', () => {
    expect(
      pdfMetadata({ Title: 'Info', Author: 'IA', Subject: 'S' }, xmp({ 'dc:title': '  ', 'dc:creator': ['X', 'Y'] })),
    ).toEqual({
      title: 'Info',
      author: ['X', 'Y'],
      description: 'S',
    });
  });

  it.each([
    ['D:2019', '2019'],
    ['D:201905', '2019-05'],
    ['D:20190517120000Z', '2019-05-17'],
    ['2019', '2019'],
    ['May 2019', undefined],
  ])('creation date %s is %s', (raw, expected) => {
    expect(pdfDateToText(raw)).toBe(expected);
  });

  it('prefers XMP dates and splits keywords on commas and semicolons', () => {
    expect(pdfMetadata({ CreationDate: 'D:2001' }, xmp({ 'xmp:CreateDate': '2000-01-01' })).published).toBe(
      '2000-01-01',
    );
    expect(splitKeywords('alpha, beta; gamma,, ')).toEqual(['alpha', 'beta', 'gamma']);
    expect(pdfMetadata({ Keywords: 'a;b' }, null).subject).toEqual(['a', 'b']);
  });
});

describe('PDF destinations', () => {
  const pdf = {
    getDestination: async (id: string) => (id === 'chap2' ? [{ num: 9, gen: 0 }, { name: 'Fit' }] : null),
    getPageIndex: async (ref: { num: number }) => (ref.num === 9 ? 1 : Promise.reject(new Error('bad ref'))),
  };
  it.each([
    ['"chap2"', { index: 1 }],
    ['[{"num":9,"gen":0},{"name":"Fit"}]', { index: 1 }],
    ['[3,{"name":"XYZ"}]', { index: 3 }],
    ['"missing"', null],
    ['[{"num":1,"gen":0}]', null],
    ['{not json', null],
    ['', null],
  ])('%s resolves to %j', async (href, expected) => {
    expect(await resolvePdfDestination(pdf, href)).toEqual(expected);
  });
});

describe('PDF resource base', () => {
  const page = 'ovra-app://localhost/reader/book?id=1';
  it.each([
    [undefined, 'ovra-app://localhost/pdfjs/'],
    ['', 'ovra-app://localhost/pdfjs/'],
    ['/assets/pdf', 'ovra-app://localhost/assets/pdf/'],
    ['pdf/', 'ovra-app://localhost/reader/pdf/'],
    ['http://127.0.0.1:8080/pdfjs/', 'http://127.0.0.1:8080/pdfjs/'],
  ])('resolves %j against the page to %s', (base, expected) => {
    expect(resolvePdfBaseUrl(base, page)).toBe(expected);
  });
});

describe('PDF image boxes', () => {
  const OPS: OpCodes = {
    save: 10,
    restore: 11,
    transform: 12,
    paintFormXObjectBegin: 74,
    paintFormXObjectEnd: 75,
    paintImageXObject: 85,
    paintInlineImageXObject: 86,
    paintImageMaskXObject: 83,
    paintImageXObjectRepeat: 88,
  };
  const viewport = { transform: [1, 0, 0, -1, 0, 800], width: 600, height: 800 };

  it('maps the unit square through the current matrix', () => {
    const fns = [OPS.save, OPS.transform, OPS.paintImageXObject, OPS.restore, OPS.paintImageXObject];
    const args = [null, [200, 0, 0, 100, 72, 500], ['img'], null, ['img']];
    const boxes = imageBoxes(fns, args, OPS, viewport);
    expect(boxes[0]).toEqual({ x: 72 / 600, y: 200 / 800, w: 200 / 600, h: 100 / 800 });
    // After the restore the unit square is one pixel: still a box.
    expect(boxes[1]).toEqual({ x: 0, y: 799 / 800, w: 1 / 600, h: 1 / 800 });
  });

  it('applies form matrices and survives unbalanced restores', () => {
    const fns = [OPS.restore, OPS.paintFormXObjectBegin, OPS.paintImageMaskXObject, OPS.paintFormXObjectEnd];
    const args = [
      null,
      [
        [60, 0, 0, 80, 0, 0],
        [0, 0, 1, 1],
      ],
      [],
      null,
    ];
    expect(imageBoxes(fns, args, OPS, viewport)).toEqual([{ x: 0, y: 720 / 800, w: 0.1, h: 0.1 }]);
  });

  it('records nothing for a flat image or a page without size', () => {
    expect(imageBoxes([OPS.transform, OPS.paintImageXObject], [[0, 0, 0, 5, 0, 0], []], OPS, viewport)).toEqual([]);
    expect(imageBoxes([OPS.paintImageXObject], [[]], OPS, { transform: 'nope', width: 0, height: 10 })).toEqual([]);
  });
});

describe('PDF page keys', () => {
  it('hashes span texts and falls back to the section index', () => {
    expect(hashText('')).toBe(5381);
    expect(hashText('a')).toBe(5381 * 33 + 97);
    expect(pdfPageKey(['Hello', 'world'], 3)).toBe(pdfPageKey(['Hello', 'world'], 7));
    expect(pdfPageKey(['Hello', 'world'], 3)).not.toBe(pdfPageKey(['Helloworld'], 3));
    expect(pdfPageKey([], 4)).toBe('pdf:idx:4');
    expect(pdfPageKey(['x'.repeat(5000)], 0)).toMatch(/^pdf:[0-9a-z]+$/);
  });
});

describe('page crops', () => {
  it.each([
    [
      { x: 0.1, y: 0.2, w: 0.5, h: 0.25 },
      { x: 10, y: 40, w: 50, h: 50 },
    ],
    [{ x: 0.1, y: 0.2, w: 0, h: 0.25 }, null],
    [{ x: 0, y: 0, w: 0.004, h: 1 }, null],
    [{ x: NaN, y: 0, w: 1, h: 1 }, null],
  ])('%j of a 100×200 canvas is %j', (region, expected) => {
    expect(cropRect(100, 200, region)).toEqual(expected);
  });
});

describe('read-aloud rectangles', () => {
  it('drops rectangles over readings and keeps the text below', () => {
    const rt = { left: 10, right: 30, top: 0, bottom: 8 };
    const over = { left: 12, right: 28, top: 0.5, bottom: 8.5 };
    const text = { left: 10, right: 30, top: 9, bottom: 25 };
    const beside = { left: 40, right: 60, top: 0, bottom: 8 };
    expect(withoutReadingRects([over, text, beside], [rt])).toEqual([text, beside]);
  });
});

describe('EPUB series repair', () => {
  it('reads an EPUB 3 series from the package document when the reader lost it', () => {
    const opf = {
      getElementsByTagName: () => [
        {
          getAttribute: (n: string) => ({ property: 'belongs-to-collection', id: 's' })[n] ?? null,
          textContent: ' Saga ',
        },
        {
          getAttribute: (n: string) => ({ refines: '#s', property: 'collection-type' })[n] ?? null,
          textContent: 'series',
        },
        { getAttribute: (n: string) => ({ refines: '#s', property: 'group-position' })[n] ?? null, textContent: '4' },
      ],
    } as unknown as Document;
    const book = { metadata: { belongsTo: { series: { name: undefined, position: NaN } } }, resources: { opf } };
    repairEpubSeries(book);
    expect(book.metadata.belongsTo.series).toEqual([{ name: 'Saga', position: '4' }]);
  });
});

describe('zip writer', () => {
  it('is byte-stable and checksummed', async () => {
    expect(crc32(new TextEncoder().encode('123456789'))).toBe(0xcbf43926);
    const a = writeZip([
      { name: 'mimetype', data: 'application/epub+zip' },
      { name: 'a/b.txt', data: 'hi' },
    ]);
    const b = writeZip([
      { name: 'mimetype', data: 'application/epub+zip' },
      { name: 'a/b.txt', data: 'hi' },
    ]);
    expect(a).toEqual(b);
    const { unzipSync, strFromU8 } = await import('fflate');
    const files = unzipSync(a);
    expect(Object.keys(files)).toEqual(['mimetype', 'a/b.txt']);
    expect(strFromU8(files['a/b.txt'] as Uint8Array)).toBe('hi');
  });
});
