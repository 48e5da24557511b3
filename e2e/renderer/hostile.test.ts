// Hostile and malformed books in a real browser: archives that declare or
// unpack to gigabytes are refused quickly with a message for the reader;
// pages that declare gigapixels are shown at a bounded size; sections nested
// very deep or holding a great many paragraphs are read in linear time.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openHarness, type HarnessPage } from './lib/chromium';

/* eslint-disable @typescript-eslint/no-explicit-any */
declare const harness: any;
declare const fileOf: (bytes: Uint8Array, name: string, type?: string) => File;
declare const freshContainer: (w?: number, h?: number) => HTMLElement;
declare const until: <T>(probe: () => T | Promise<T>, what: string, timeoutMs?: number) => Promise<T>;

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
});
afterAll(async () => h?.close());

// Generous: a bomb that were unpacked in full would take minutes, and
// gigabytes, before failing.
const REFUSAL_MS = 20_000;
// Generous too: a pass that were quadratic would take hours on these.
const SECTION_MS = 120_000;

describe('archive bombs', () => {
  it.each([
    ['a chapter declaring 4 GB', 'book.epub', 'declared', /files together are larger than 2048 MB/],
    ['a package document unpacking to 1 GB', 'book.epub', 'package', /"OEBPS\/content.opf" unpacks to more than/],
    ['a first chapter unpacking to 1 GB', 'book.epub', 'chapter', /"OEBPS\/chapter1.xhtml" unpacks to more than/],
    ['a first comic page unpacking to 1 GB', 'book.cbz', 'page', /"page01.png" unpacks to more than/],
  ])(
    'a book with %s is refused with a message for the reader',
    async (_label, name, kind, reason) => {
      const r = await h.page.evaluate(
        async ({ name, kind }) => {
          const { engine, fixtures } = harness;
          const zeros = fixtures.deflatedZeros(2 ** 30);
          const bomb = (e: { name: string }) => ({ name: e.name, data: zeros.data, inflatedSize: zeros.size });
          const target: Record<string, string> = {
            declared: 'OEBPS/chapter1.xhtml',
            package: 'OEBPS/content.opf',
            chapter: 'OEBPS/chapter1.xhtml',
            page: 'page01.png',
          };
          const entries =
            kind === 'page'
              ? [bomb({ name: 'page01.png' }), { name: 'page02.png', data: fixtures.makePng(4, 4, [0, 0, 0]) }]
              : fixtures.epub3Entries();
          const damaged = entries.map((e: { name: string }) =>
            e.name !== target[kind]
              ? e
              : kind === 'declared'
                ? { ...e, declaredSize: 2 ** 32 - 1 }
                : { ...bomb(e), declaredSize: 4096 },
          );
          const container = freshContainer();
          try {
            await engine.openBook({ container, file: fileOf(fixtures.writeZip(damaged), name) });
            return { error: null, left: container.childElementCount };
          } catch (e) {
            return {
              error: { name: (e as Error).name, message: (e as Error).message },
              left: container.childElementCount,
            };
          }
        },
        { name, kind },
      );
      expect(r.error?.name).toBe('ArchiveError');
      expect(r.error?.message).toMatch(/^This book is damaged or too large to open: /);
      expect(r.error?.message).toMatch(reason);
      // Nothing of the refused book stays on the page.
      expect(r.left).toBe(0);
    },
    REFUSAL_MS,
  );
});

describe('giant pages', () => {
  it('a PDF page 200,000 points square is drawn on a bounded canvas and captured', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, makePdf } = harness;
      const file = fileOf(makePdf({ pages: [{ text: 'A very large page' }], size: [200_000, 200_000] }), 'huge.pdf');
      const book = await engine.openBook({ container: freshContainer(800, 600), file, pdfBaseUrl: '/pdfjs/' });
      const [page] = await until(() => {
        const p = book.getVisiblePdfPages();
        return p.length && p[0].spans.length ? p : null;
      }, 'the huge page with its text');
      const image = await book.getPdfPageImage(page.key);
      const cover = await book.getCover();
      const size = async (blob: Blob | null) => {
        if (!blob) return null;
        const bitmap = await createImageBitmap(blob);
        return [bitmap.width, bitmap.height];
      };
      const result = {
        text: page.spans.map((s: { text: string }) => s.text).join(''),
        shown: [page.rect.width, page.rect.height],
        image: await size(image),
        cover: await size(cover),
      };
      book.destroy();
      return result;
    });
    expect(r.text).toContain('A very large page');
    // The page fits the view, and neither its canvas nor the cover passes 4096 × 4096 pixels.
    expect(Math.max(...r.shown)).toBeLessThanOrEqual(800);
    for (const [w, h] of [r.image, r.cover] as [number, number][]) {
      expect(w * h).toBeGreaterThan(0);
      expect(w * h).toBeLessThanOrEqual(4096 * 4096);
    }
  });

  it('a comic page declaring 100,000 × 100,000 pixels opens, and the next page shows', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, fixtures } = harness;
      const huge = fixtures.makeHugePng(100_000, 100_000, 100);
      const bytes = fixtures.writeZip([
        { name: 'page01.png', data: huge },
        { name: 'page02.png', data: fixtures.makePng(60, 90, [20, 200, 20]) },
      ]);
      const book = await engine.openBook({ container: freshContainer(800, 600), file: fileOf(bytes, 'huge.cbz') });
      const firstBoxes = book.getComicPageRects().map((p: { rect: { width: number; height: number } }) => p.rect);
      const blobs: Blob[] = await book.getComicPageBlobs();
      await book.goTo(1);
      const [next] = await until(() => {
        const p = book.getComicPageRects();
        return book.getCurrentIndex() === 1 && p.length && p[0].rect.width > 0 ? p : null;
      }, 'the second page on screen');
      const result = {
        firstBoxes: firstBoxes.map((b: { width: number; height: number }) => Math.max(b.width, b.height)),
        blobs: blobs.map((b) => b.size),
        hugeSize: huge.length,
        next: [next.rect.width, next.rect.height],
      };
      book.destroy();
      return result;
    });
    // The browser may decline to decode the page; whatever it shows stays within the view.
    for (const side of r.firstBoxes) expect(side).toBeLessThanOrEqual(800);
    expect(r.blobs).toHaveLength(2);
    expect(r.blobs[0]).toBe(r.hugeSize);
    expect(Math.max(...r.next)).toBeLessThanOrEqual(800);
  });
});

describe('deep and huge sections', () => {
  // The first figure is a section nested that deep (the browser's HTML
  // parser keeps 512 levels of it; its XML parser refuses the section, which
  // is shown anyway); the second, one with that many paragraphs.
  it.each([
    ['nested 10,000 elements deep', 'deep', 10_000, 10_001],
    ['of 40,000 paragraphs', 'wide', 40_000, 40_000],
  ])(
    'a section %s is read, coloured, cursored and positioned',
    async (_label, kind, size, runCount) => {
      const r = await h.page.evaluate(
        async ({ kind, size }) => {
          const { engine, fixtures } = harness;
          const bytes = kind === 'deep' ? fixtures.makeDeepEpub(size) : fixtures.makeWideEpub(size);
          const book = await engine.openBook({ container: freshContainer(800, 600), file: fileOf(bytes, 'big.epub') });
          if (kind === 'deep' && !(await book.showAnyway(1))) throw new Error('the deep section is not shown anyway');
          let runs = 0;
          book.vocab.observe({ onSection: (_i: number, list: unknown[]) => (runs = list.length) });
          const visible = await new Promise<number[]>((ok) =>
            book.inlineTranslation.observe(
              (v: { visible: number[] }) => ok(v.visible),
              () => undefined,
            ),
          );
          const first = book.selectReadingWord();
          const second = book.stepWordCursor(1);
          book.paragraphFocus.enable();
          const blocks: string[] = await book.extractSectionBlocks(1);
          const cfis = await book.cfisForSection(
            1,
            blocks.slice(0, 50).map((_b: string, i: number) => ({ blockIndex: i, start: 0, end: 4 })),
          );
          let text = 0;
          for await (const t of book.extractText()) text += t.length;
          const result = {
            runs,
            visible: visible.length,
            words: [first?.text, second?.text],
            blocks: blocks.length,
            cfis: cfis.filter(Boolean).length,
            text,
          };
          book.destroy();
          return result;
        },
        { kind, size },
      );
      expect(r.runs).toBe(runCount);
      expect(r.words[0]).toMatch(/^(Deeper|Paragraph)$/);
      expect(r.words[1]).toMatch(/^(words|has)$/);
      expect(r.text).toBeGreaterThan(size * 10);
      if (kind === 'wide') {
        expect(r.visible).toBeGreaterThan(0);
        expect(r.blocks).toBe(size);
        expect(r.cfis).toBe(50);
      }
    },
    SECTION_MS,
  );
});
