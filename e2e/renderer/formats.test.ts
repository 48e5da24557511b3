// Opening every format in a real browser: detection and its messages,
// metadata normalisation, and CFIs that round-trip to the same text.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openHarness, type HarnessPage } from './lib/chromium';

/* eslint-disable @typescript-eslint/no-explicit-any */
declare const harness: any;
declare const fileOf: (bytes: Uint8Array, name: string, type?: string) => File;

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
});
afterAll(async () => h?.close());

describe('format detection', () => {
  it.each([
    ['an empty file', 'empty.epub', 'empty', 'File not found'],
    ['plain text', 'notes.txt', 'text', 'File type not supported'],
    ['a PDF without the adaptor being able to parse it', 'broken.pdf', 'brokenPdf', /PDF|Invalid/i],
  ])('%s fails with its message', async (_label, name, kind, message) => {
    const error = await h.page.evaluate(
      async ({ name, kind }) => {
        const bytes =
          kind === 'empty'
            ? new Uint8Array()
            : kind === 'text'
              ? new TextEncoder().encode('just some notes')
              : new TextEncoder().encode('%PDF-1.4 nonsense');
        try {
          await harness.engine.createHeadlessBook(fileOf(bytes, name));
          return 'opened';
        } catch (e) {
          return String((e as Error).message);
        }
      },
      { name, kind },
    );
    if (typeof message === 'string') expect(error).toBe(message);
    else expect(error).toMatch(message);
  });

  it('opens each format with normalised metadata', async () => {
    const results = await h.page.evaluate(async () => {
      const { engine, fixtures, makePdf } = harness;
      const cases: [string, Uint8Array, string, string?][] = [
        ['epub3', fixtures.makeEpub3(), 'book.epub'],
        ['epub2', fixtures.makeEpub2(), 'book.epub'],
        ['fxl', fixtures.makeFixedLayoutEpub(), 'book.epub'],
        ['fb2', fixtures.makeFb2(), 'book.fb2'],
        ['fbz', fixtures.makeFbz(), 'book.fbz'],
        ['fbz-by-type', fixtures.makeFbz(), 'book', 'application/x-zip-compressed-fb2'],
        ['cbz', fixtures.makeCbz(3), 'book.cbz'],
        ['pdf', makePdf(), 'book.pdf'],
      ];
      const out: Record<string, unknown> = {};
      for (const [key, bytes, name, type] of cases) {
        const book = await engine.createHeadlessBook(fileOf(bytes, name, type ?? ''), { pdfBaseUrl: '/pdfjs/' });
        out[key] = {
          metadata: book.metadata,
          fixed: book.isFixedLayout,
          sections: book.sectionCount,
          cover: (await book.getCover())?.type ?? null,
        };
        book.destroy();
      }
      return out;
    });
    expect(results.epub3).toMatchObject({
      fixed: false,
      sections: 3,
      cover: 'image/png',
      metadata: {
        title: 'A Two Chapter Book',
        author: 'Ada Writer, Bo Second',
        titleSort: 'Two Chapter Book, A',
        authorSort: 'Writer, Ada',
        language: 'en',
        publisher: 'Fixture Press',
        publishedDate: '2020-05-01',
        subjects: ['Testing', 'Books'],
        identifier: 'urn:isbn:9780000000002',
        seriesName: 'Fixture Series',
        seriesIndex: 2,
      },
    });
    expect(results.epub2).toMatchObject({
      metadata: {
        title: 'Old Style Book',
        author: 'Old Author',
        translator: 'Tran Slator',
        language: 'de',
        identifier: 'urn:ISBN:9781111111113',
        seriesName: 'Old Series',
        seriesIndex: 3,
      },
      cover: 'image/png',
    });
    expect(results.fxl).toMatchObject({ fixed: true });
    for (const key of ['fb2', 'fbz', 'fbz-by-type'])
      expect(results[key]).toMatchObject({
        fixed: false,
        metadata: { title: 'Fiction Sample', author: 'Ivan Petrov', language: 'ru' },
      });
    expect(results.cbz).toMatchObject({ fixed: true, sections: 3, cover: 'image/png' });
    expect(results.pdf).toMatchObject({
      fixed: true,
      sections: 3,
      cover: 'image/png',
      metadata: { author: 'Pat Doc', publishedDate: '2019', subjects: ['alpha', 'beta', 'gamma'] },
    });
    // Optional fields are absent, not empty.
    expect(results.fb2).not.toHaveProperty('metadata.subtitle');
  });
});

describe('CFIs per format', () => {
  it('resolve back to the text they were made from', async () => {
    const results = await h.page.evaluate(async () => {
      const { engine, fixtures, openBookFile, resolveCfi } = harness;
      const cases: [string, Uint8Array, string, number][] = [
        ['epub3', fixtures.makeEpub3(), 'book.epub', 1],
        ['epub2', fixtures.makeEpub2(), 'book.epub', 0],
        ['fb2', fixtures.makeFb2(), 'book.fb2', 1],
        ['fbz', fixtures.makeFbz(), 'book.fbz', 1],
      ];
      const out: Record<string, unknown> = {};
      for (const [key, bytes, name, index] of cases) {
        const file = fileOf(bytes, name);
        const headless = await engine.createHeadlessBook(file);
        const blocks: string[] = await headless.extractSectionBlocks(index);
        const spans = [
          { blockIndex: 1, start: 0, end: 5 },
          { blockIndex: 1, start: 3, end: 2 },
          { blockIndex: blocks.length, start: 0, end: 1 },
          { blockIndex: 0, start: -1, end: 2 },
        ];
        const cfis: (string | null)[] = await headless.cfisForSection(index, spans);
        const raw = await openBookFile(file);
        const doc = await raw.sections[index].createDocument();
        const resolved = cfis[0] ? resolveCfi(raw, cfis[0]) : null;
        out[key] = {
          expected: (blocks[1] ?? '').slice(0, 5),
          text: resolved ? resolved.anchor(doc).toString() : null,
          index: resolved?.index,
          rest: cfis.slice(1),
        };
        headless.destroy();
      }
      return out;
    });
    for (const [key, r] of Object.entries(results) as [string, any][]) {
      expect(r.text, key).toBe(r.expected);
      expect(r.expected.length, key).toBe(5);
      expect(r.rest, key).toEqual([null, null, null]);
    }
    expect((results.epub3 as any).index).toBe(1);
  });
});
