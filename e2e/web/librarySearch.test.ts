// Books indexed for full-text search with the real engine in a browser: every
// stored chunk's CFI leads back to its text, and a whole-library build records
// what could not be indexed and goes on.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type HarnessPage, openHarness } from '../renderer/lib/chromium';

declare const harness: typeof import('./lib/librarySearchHarness');
/** The book the cases share, built in the page. */
declare const searchBook: Uint8Array;

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness(new URL('./lib/librarySearchHarness.ts', import.meta.url));
  await h.page.evaluate(() => {
    const long = Array.from(
      { length: 12 },
      (_, i) => `Sentence ${i} tells of the harbour and the lantern by the water.`,
    ).join(' ');
    const book = harness.fixtures.makeEpub3({
      title: 'Search Book',
      chapters: [
        { title: 'One', body: `<h1>One</h1>\n<p>The <em>red fox</em> slept in its den.</p>\n<p>${long}</p>` },
        { title: 'Two', body: '<h1>Two</h1>\n<p>A grey <a href="#x">heron</a> stood in the reeds.</p>' },
      ],
    });
    Object.assign(globalThis, { searchBook: book });
  });
});
afterAll(async () => h?.close());

describe('indexing a book with the engine', () => {
  it('stores chunks whose CFIs resolve to their own text', async () => {
    const result = await h.page.evaluate(async () => {
      const { createLibrarySearchStore, indexBook, openBookFile, resolveCfi } = harness;
      const bytes = searchBook;
      const store = createLibrarySearchStore({ indexedDB });
      await store.clear();
      const hash = 'ab'.repeat(32);
      const meta = await indexBook(
        { hash, format: 'EPUB', primaryLanguage: 'en' },
        { store, readBookFile: async () => new Blob([bytes as BlobPart], { type: 'application/epub+zip' }) },
      );
      const chunks = await store.allChunks();
      const book = await openBookFile(new File([bytes as BlobPart], 'book.epub'));
      const norm = (s: string) => s.replace(/\s+/g, ' ').trim();
      const checked = [];
      for (const chunk of chunks) {
        if (!chunk.cfi) throw new Error(`chunk ${chunk.chunkId} has no CFI`);
        const { index, anchor } = resolveCfi(book, chunk.cfi);
        const doc = await book.sections[index]?.createDocument?.();
        if (!doc) throw new Error(`section ${index} has no document`);
        checked.push({
          id: chunk.chunkId,
          sameSection: index === chunk.sectionIndex,
          sameText: norm(anchor(doc).toString()) === norm(chunk.body),
          overlap: chunk.text !== chunk.body,
        });
      }
      store.close();
      return { meta, checked };
    });
    expect(result.meta).toMatchObject({ status: 'indexed', format: 'EPUB', primaryLanguage: 'en' });
    expect(result.meta.chunkCount).toBe(result.checked.length);
    expect(result.checked.length).toBeGreaterThanOrEqual(5);
    for (const chunk of result.checked) expect(chunk).toMatchObject({ sameSection: true, sameText: true });
    // The long paragraph gave two chunks, the second ranked with the end of the first.
    expect(result.checked.filter((c: { overlap: boolean }) => c.overlap)).toHaveLength(1);
  });

  it('builds the library index, recording books it cannot index, and finds a phrase with its place', async () => {
    const result = await h.page.evaluate(async () => {
      const {
        createLibrarySearchStore,
        buildLibraryIndex,
        buildLibrarySearchIndex,
        searchLibrary,
        bookHitList,
        hitExcerpt,
        fixtures,
      } = harness;
      const hash = (c: string) => c.repeat(64);
      const files: Record<string, Uint8Array> = {
        [hash('1')]: searchBook,
        [hash('2')]: fixtures.makeFb2(),
        [hash('3')]: fixtures.makeFixedLayoutEpub(),
        [hash('4')]: new TextEncoder().encode('not a book at all'),
        [hash('5')]: fixtures.makePdf(),
      };
      const books = [
        { hash: hash('1'), format: 'EPUB' as const },
        { hash: hash('2'), format: 'FB2' as const, primaryLanguage: 'ru' },
        { hash: hash('3'), format: 'EPUB' as const },
        { hash: hash('4'), format: 'EPUB' as const },
        { hash: hash('5'), format: 'PDF' as const },
      ];
      const store = createLibrarySearchStore({ indexedDB });
      await store.clear();
      const progress: string[] = [];
      await buildLibraryIndex(books, {
        store,
        readBookFile: async (h: string) => (files[h] ? new Blob([files[h] as BlobPart]) : undefined),
        onProgress: ({ done, total }: { done: number; total: number }) => progress.push(`${done}/${total}`),
      });
      const metas = Object.fromEntries(
        (await store.allMeta()).map((m: { bookHash: string; status: string; error?: string }) => [
          m.bookHash[0],
          m.error ? `${m.status} ${m.error}` : m.status,
        ]),
      );
      const index = buildLibrarySearchIndex(await store.allChunks(), await store.allTerms());
      const found = searchLibrary(index, '"red fox" den');
      const first = found.books[0];
      const hit = first && bookHitList(found, first, 1)[0];
      store.close();
      return {
        progress,
        metas,
        books: found.books.map((b: { bookHash: string; hitCount: number }) => [b.bookHash[0], b.hitCount]),
        cfi: hit?.cfi,
        excerpt: hit && hitExcerpt(hit, found.needle),
      };
    });
    expect(result.progress).toEqual(['0/4', '1/4', '2/4', '3/4', '4/4']);
    expect(result.metas).toEqual({ 1: 'indexed', 2: 'indexed', 3: 'empty', 4: 'error index-failed' });
    expect(result.books).toEqual([['1', 1]]);
    expect(result.cfi).toMatch(/^epubcfi\(\/6\/\d+!\/4/);
    expect(result.excerpt).toEqual({ pre: 'The ', match: 'red fox', post: ' slept in its den.' });
  });
});
