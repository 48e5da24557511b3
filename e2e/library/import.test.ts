// Importing each kind of book in a real browser: the real engine reads the
// metadata and cover of what is stored, IndexedDB keeps it, and covers are
// scaled down on a real canvas.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openHarness, type HarnessPage } from '../renderer/lib/chromium';

const ENTRY = new URL('./lib/importEntry.ts', import.meta.url);

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness(ENTRY);
});
afterAll(async () => h?.close());

interface Imported {
  result: { ok: boolean; hash?: string; audio?: boolean; errorKey?: string; message?: string; fileName?: string };
  book?: Record<string, unknown>;
  cover?: { type: string; width: number; height: number };
}

/** Imports the file `make` builds in the page (a function body given `harness`) and reads back what was stored. */
function importInPage(make: string, name: string): Promise<Imported> {
  return h.page.evaluate(
    async ({ make, name }) => {
      // biome-ignore lint/suspicious/noExplicitAny: the harness is untyped page state
      const harness = (globalThis as any).harness;
      const bytes = await new Function('harness', make)(harness);
      const store = harness.createWebLibraryStore();
      const services = {
        notify: () => undefined,
        readComicArchive: (globalThis as { comicReader?: unknown }).comicReader,
      };
      const result = await harness.importBookFile(store, new File([bytes], name), { enrichOnline: false }, services);
      const out: Imported = { result: { ...result, file: undefined, fileName: result.file?.name } };
      if (result.ok) {
        out.book = await store.getBook(result.hash);
        const cover = await store.getBookCover(result.hash);
        if (cover) {
          const bitmap = await createImageBitmap(cover);
          out.cover = { type: cover.type, width: bitmap.width, height: bitmap.height };
        }
      }
      store.close();
      return out;
    },
    { make, name },
  );
}

describe('importing books', () => {
  it('reads an EPUB with the engine and stores its large cover as a 512-pixel thumbnail', async () => {
    const { result, book, cover } = await importInPage('return harness.makeSizedEpub(200000);', 'sized.epub');
    expect(result).toMatchObject({ ok: true, audio: false, fileName: 'sized.epub' });
    expect(book).toMatchObject({
      format: 'EPUB',
      title: 'A Sized Book',
      author: 'Ada Writer, Bo Second',
      authorSort: 'Writer, Ada',
      primaryLanguage: 'en',
      publisher: 'Fixture Press',
      identifier: 'urn:isbn:9780000000002',
      tags: ['Testing', 'Books'],
      groupName: 'Fixture Series',
      groupId: 'fixture series',
      seriesIndex: 2,
      publishedAt: Date.UTC(2020, 4, 1),
      readingStatus: 'reading',
    });
    expect(cover).toEqual({ type: 'image/jpeg', width: 341, height: 512 });
  });

  it.each([
    ['FB2', 'return harness.fixtures.makeFb2();', 'book.fb2', { format: 'FB2', primaryLanguage: 'ru' }],
    ['FBZ', 'return harness.fixtures.makeFbz();', 'book.fb2.zip', { format: 'FBZ', primaryLanguage: 'ru' }],
    ['PDF', 'return harness.fixtures.makePdf();', 'Paper.pdf', { format: 'PDF' }],
    ['CBZ with ComicInfo.xml', 'return harness.fixtures.makeCbz(2);', 'c.cbz', { format: 'CBZ', title: 'Comic' }],
  ])('imports %s', async (_label, make, name, fields) => {
    const { result, book } = await importInPage(make, name);
    expect(result.ok).toBe(true);
    expect(book).toMatchObject(fields);
  });

  it('converts text and Markdown to EPUBs the engine reads back, the same each time', async () => {
    const novel = 'return new TextEncoder().encode("作者：刘慈欣\\n\\n第一章\\n正文");';
    const first = await importInPage(novel, '三体.txt');
    const again = await importInPage(novel, '三体.txt');
    expect(first.result).toMatchObject({ ok: true, fileName: '三体.epub' });
    expect(again.result.hash).toBe(first.result.hash);
    expect(first.book).toMatchObject({ format: 'EPUB', title: '三体', author: '刘慈欣' });

    const notes = await importInPage(
      'return new TextEncoder().encode("---\\ntitle: \'A: B\'\\nlanguage: de\\ntags: [x, y]\\nseries: S\\nseries_index: 4\\n---\\n# Hello");',
      'notes.md',
    );
    expect(notes.book).toMatchObject({
      format: 'EPUB',
      title: 'A: B',
      primaryLanguage: 'de',
      tags: ['x', 'y'],
      groupName: 'S',
      seriesIndex: 4,
    });
  });

  it('converts a RAR comic through the archive reader into a CBZ the engine opens', async () => {
    await h.page.evaluate(() => {
      // biome-ignore lint/suspicious/noExplicitAny: the harness is untyped page state
      const { fixtures } = (globalThis as any).harness;
      const page = (path: string, shade: number) => ({ path, bytes: fixtures.makePng(30, 40, [shade, 0, 0]) });
      (globalThis as { comicReader?: unknown }).comicReader = async () => ({
        entries: [
          page('10.JPG', 10),
          page('2.png', 2),
          page('1.png', 1),
          {
            path: 'ComicInfo.xml',
            bytes: new TextEncoder().encode('<ComicInfo><Series>Run</Series><Number>3</Number></ComicInfo>'),
          },
        ],
      });
    });
    const { result, book, cover } = await importInPage('return new Uint8Array([1]);', 'Run 3.cbr');
    expect(result).toMatchObject({ ok: true, fileName: 'Run 3.cbz' });
    expect(book).toMatchObject({ format: 'CBZ', title: 'Run 3', groupName: 'Run', seriesIndex: 3 });
    expect(cover).toMatchObject({ width: 30, height: 40 });
  });

  it('fails a comic archive without the host reader with its message key', async () => {
    await h.page.evaluate(() => {
      (globalThis as { comicReader?: unknown }).comicReader = undefined;
    });
    const { result } = await importInPage('return new Uint8Array([1]);', 'x.cb7');
    expect(result).toEqual({ ok: false, errorKey: 'reader.comicFailed' });
  });
});
