import type { BlockSpan, HeadlessBook } from '@ovra/renderer';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import type { BookFormat } from '../../../core/library';
import { testHash } from '../../../core/library/testing';
import { MAX_CHUNKS_PER_BOOK, bookTermsOf } from '../../../core/librarySearch';
import { bookFileName, buildLibraryIndex, indexBook, type IndexableBook } from './indexBook';
import { createLibrarySearchStore } from './searchStore';

const NOW = 1_700_000_000_000;

interface FakeEngine {
  open(file: File): Promise<HeadlessBook>;
  opened: string[];
  destroyed: number;
  spans: BlockSpan[][];
}

/** A headless engine whose books have the given sections of text blocks; a book named in `failing` cannot be read. */
function fakeEngine(sections: string[][], options: { fixed?: boolean; failing?: boolean } = {}): FakeEngine {
  const engine: FakeEngine = {
    opened: [],
    destroyed: 0,
    spans: [],
    async open(file) {
      engine.opened.push(file.name);
      return {
        metadata: {} as HeadlessBook['metadata'],
        isFixedLayout: options.fixed ?? false,
        sectionCount: sections.length,
        async extractSectionBlocks(index) {
          if (options.failing) throw new Error('unreadable section');
          return sections[index] ?? [];
        },
        async cfisForSection(index, spans) {
          engine.spans.push(spans);
          return spans.map((s) => `epubcfi(/6/${2 * index + 2}!/4/${2 * s.blockIndex + 2}/1:${s.start})`);
        },
        async getCover() {
          return null;
        },
        destroy() {
          engine.destroyed++;
        },
      };
    },
  };
  return engine;
}

function setup(files: Record<string, Blob> = {}) {
  const store = createLibrarySearchStore({ indexedDB: new IDBFactory() });
  const read: string[] = [];
  const readBookFile = async (hash: string) => {
    read.push(hash);
    return files[hash];
  };
  return { store, read, readBookFile };
}

const book = (seed: number, format: BookFormat = 'EPUB', primaryLanguage?: string): IndexableBook => ({
  hash: testHash(seed),
  format,
  ...(primaryLanguage ? { primaryLanguage } : {}),
});

const file = () => new Blob(['bytes'], { type: 'application/epub+zip' });

describe('indexBook', () => {
  it('chunks every section with running page offsets and stores each chunk with its CFI', async () => {
    const first = 'A'.repeat(1490);
    const engine = fakeEngine([[`${first}.`], ['Call me Ishmael.', 'Some years ago I went to sea.']]);
    const { store, readBookFile } = setup({ [testHash(1)]: file() });
    const turns: number[] = [];
    const meta = await indexBook(book(1, 'FBZ', 'en-GB'), {
      store,
      readBookFile,
      openHeadless: engine.open,
      now: () => NOW,
      pause: async () => {
        turns.push(engine.spans.length);
      },
    });

    expect(meta).toEqual({
      bookHash: testHash(1),
      status: 'indexed',
      chunkCount: 5,
      format: 'FBZ',
      primaryLanguage: 'en-GB',
      indexedAt: NOW,
    });
    expect(engine.opened).toEqual(['book.fb2.zip']);
    expect(engine.destroyed).toBe(1);
    const chunks = (await store.allChunks()).sort((a, b) => a.key.localeCompare(b.key));
    expect(chunks.map((c) => [c.chunkId, c.cfi, c.page, c.body.length])).toEqual([
      ['0:0:0', 'epubcfi(/6/2!/4/2/1:0)', 1, 500],
      ['0:0:1000', 'epubcfi(/6/2!/4/2/1:1000)', 1, 491],
      ['0:0:500', 'epubcfi(/6/2!/4/2/1:500)', 1, 500],
      // The second section's pages run on from the first section's 1,491 characters.
      ['1:0:0', 'epubcfi(/6/4!/4/2/1:0)', 2, 16],
      ['1:1:0', 'epubcfi(/6/4!/4/4/1:0)', 2, 29],
    ]);
    expect(chunks.every((c) => c.key === `${testHash(1)}:${c.chunkId}`)).toBe(true);
    // The token counts stored with the chunks are those the search page would make from them.
    expect(await store.allTerms()).toEqual([bookTermsOf(testHash(1), chunks)]);
    // The page got a turn after each section.
    expect(turns).toEqual([1, 2]);
  });

  it.each([
    ['an audiobook, without reading a file', book(2, 'AUDIO'), [['Text.']], {}, { status: 'empty' }, 0],
    ['a book without a stored file', book(3), [['Text.']], {}, { status: 'error', error: 'no-file' }, 0],
    ['a fixed-layout book', book(4), [['Text.']], { fixed: true }, { status: 'empty' }, 1],
    ['a book without text', book(5), [[], ['  ', '']], {}, { status: 'empty' }, 1],
  ])('stores %s as %j', async (_label, input, sections, options, expected, opens) => {
    const engine = fakeEngine(sections, options);
    const files = input.hash === testHash(3) ? {} : { [input.hash]: file() };
    const { store, read, readBookFile } = setup(files);
    const meta = await indexBook(input, { store, readBookFile, openHeadless: engine.open, now: () => NOW });
    expect(meta).toMatchObject({ ...expected, chunkCount: 0 });
    expect(await store.getMeta(input.hash)).toEqual(meta);
    expect(engine.opened).toHaveLength(opens);
    expect(engine.destroyed).toBe(opens);
    expect(read).toEqual(input.format === 'AUDIO' ? [] : [input.hash]);
  });

  it('releases the engine and stores nothing when a section cannot be read', async () => {
    const engine = fakeEngine([['Text.']], { failing: true });
    const { store, readBookFile } = setup({ [testHash(6)]: file() });
    await expect(indexBook(book(6), { store, readBookFile, openHeadless: engine.open })).rejects.toThrow('unreadable');
    expect(engine.destroyed).toBe(1);
    expect(await store.allMeta()).toEqual([]);
  });

  // Twenty thousand blocks through the segmenters take seconds on a busy machine.
  it('stops at the chunk cap', async () => {
    const blocks = Array.from({ length: MAX_CHUNKS_PER_BOOK + 5 }, (_, i) => `Line ${i}.`);
    const engine = fakeEngine([blocks, ['More text.']]);
    let saved = 0;
    // A store that only counts: the cap is about what indexing hands it.
    const store = {
      async saveIndex(_meta: unknown, chunks: readonly unknown[]) {
        saved = chunks.length;
      },
    };
    const readBookFile = async () => file();
    const meta = await indexBook(book(7), { store, readBookFile, openHeadless: engine.open });
    expect(meta.chunkCount).toBe(MAX_CHUNKS_PER_BOOK);
    expect(engine.spans.flat()).toHaveLength(MAX_CHUNKS_PER_BOOK);
    expect(saved).toBe(MAX_CHUNKS_PER_BOOK);
  }, 30_000);

  it.each([
    ['EPUB', 'book.epub'],
    ['AZW3', 'book.azw3'],
    ['FBZ', 'book.fb2.zip'],
    ['MD', 'book.md'],
    ['CBZ', 'book.epub'],
  ] as const)('hands a %s file to the engine as %s', (format, name) => {
    expect(bookFileName(format)).toBe(name);
  });
});

describe('buildLibraryIndex', () => {
  it('indexes books without meta in order, records failures and goes on, and skips fixed-layout formats', async () => {
    const ok = fakeEngine([['Some words here.']]);
    const broken = fakeEngine([['x']], { failing: true });
    const books = [book(10), book(11, 'PDF'), book(12, 'CBZ'), book(13), book(14), book(15, 'TXT')];
    const files = Object.fromEntries(books.map((b) => [b.hash, file()]));
    const { store, readBookFile } = setup(files);
    await store.saveIndex(
      { bookHash: testHash(13), status: 'error', error: 'no-file', chunkCount: 0, format: 'EPUB', indexedAt: 1 },
      [],
    );

    const progress: string[] = [];
    const openHeadless = (f: File) => (f.name === 'book.txt' ? broken.open(f) : ok.open(f));
    const result = await buildLibraryIndex(books, {
      store,
      readBookFile,
      openHeadless,
      now: () => NOW,
      onProgress: ({ done, total }) => progress.push(`${done}/${total}`),
    });

    expect(progress).toEqual(['0/3', '1/3', '2/3', '3/3']);
    expect(result.failed).toBe(1);
    expect(result.indexed.map((m) => m.bookHash)).toEqual([testHash(10), testHash(14)]);
    const metas = new Map((await store.allMeta()).map((m) => [m.bookHash, m]));
    expect([...metas.keys()].sort()).toEqual([10, 13, 14, 15].map((n) => testHash(n)).sort());
    expect(metas.get(testHash(13))).toMatchObject({ status: 'error', error: 'no-file', indexedAt: 1 });
    expect(metas.get(testHash(15))).toEqual({
      bookHash: testHash(15),
      status: 'error',
      error: 'index-failed',
      chunkCount: 0,
      format: 'TXT',
      indexedAt: NOW,
    });

    // Nothing is retried while its meta exists.
    const again = await buildLibraryIndex(books, { store, readBookFile, openHeadless });
    expect(again).toEqual({ indexed: [], failed: 0 });
  });

  it('stops before the next book once aborted', async () => {
    const engine = fakeEngine([['Some words here.']]);
    const books = [book(20), book(21), book(22)];
    const { store, readBookFile } = setup(Object.fromEntries(books.map((b) => [b.hash, file()])));
    const controller = new AbortController();
    const result = await buildLibraryIndex(books, {
      store,
      readBookFile,
      openHeadless: engine.open,
      signal: controller.signal,
      onProgress: ({ done }) => {
        if (done === 1) controller.abort();
      },
    });
    expect(result.indexed).toHaveLength(1);
    expect(await store.allMeta()).toHaveLength(1);
  });
});
