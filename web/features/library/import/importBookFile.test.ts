import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { unzipSync } from 'fflate';
import { describe, expect, it, vi } from 'vitest';
import { type ComicArchiveEntry, hashBlob, type ImportMetadata } from '../../../core/bookImport';
import { createWebLibraryStore, type LibraryStore } from '../stores/libraryStore';
import { type BookDetails, readOpenableBookDetails } from './bookDetails';
import type { ComicArchiveResult } from './comicArchive';
import { type ImportServices, importBookFile } from './importBookFile';

const NOW = 1_700_000_000_000;

function openStore(): LibraryStore {
  return createWebLibraryStore({ indexedDB: new IDBFactory(), now: () => NOW, storage: { persist: async () => true } });
}

/** Services with a stand-in engine that describes each stored file by name, and records what it was given. */
function fakeServices(details: Record<string, BookDetails> = {}, extra: Partial<ImportServices> = {}) {
  const opened: File[] = [];
  const services: Partial<ImportServices> = {
    readDetails: async (file) => {
      opened.push(file);
      return details[file.name] ?? {};
    },
    makeThumbnail: async (image) => new Blob(['thumb:', image], { type: 'image/jpeg' }),
    enrich: vi.fn(async () => true),
    notify: vi.fn(),
    now: () => NOW,
    ...extra,
  };
  return { services, opened };
}

const file = (name: string, content: BlobPart = 'bytes of a book', type = '') => new File([content], name, { type });

describe('importBookFile', () => {
  it('stores a book under the hash of its bytes with the metadata the engine reads, its cover as a thumbnail', async () => {
    const store = openStore();
    const metadata: ImportMetadata = {
      title: 'The Title.epub',
      author: 'Ann, Bo',
      language: 'fr',
      subjects: ['Sea'],
      seriesName: ' Saga ',
      seriesIndex: 2,
      publishedDate: '1999',
    };
    const { services, opened } = fakeServices({ 'book.epub': { metadata, cover: new Blob(['png']) } });
    const picked = file('book.epub');
    const result = await importBookFile(store, picked, { enrichOnline: false }, services);
    const hash = await hashBlob(picked);
    expect(result).toEqual({ ok: true, hash, file: picked, audio: false });
    expect(opened.map((f) => f.name)).toEqual(['book.epub']);
    expect(await store.getBook(hash)).toEqual({
      hash,
      format: 'EPUB',
      title: 'The Title',
      author: 'Ann, Bo',
      primaryLanguage: 'fr',
      tags: ['Sea'],
      groupName: ' Saga ',
      groupId: 'saga',
      seriesIndex: 2,
      publishedAt: Date.UTC(1999, 0, 1),
      createdAt: NOW,
      updatedAt: NOW,
      readingStatus: 'reading',
    });
    expect(await (await store.getBookFile(hash))?.text()).toBe('bytes of a book');
    expect(await (await store.getBookCover(hash))?.text()).toBe('thumb:png');
    expect(services.notify).toHaveBeenCalledTimes(1);
    expect(services.enrich).not.toHaveBeenCalled();
  });

  it.each([
    ['scan.djvu', 'EPUB', 'scan.djvu'],
    ['paper.PDF', 'PDF', 'paper'],
    ['old.azw3', 'AZW3', 'old'],
    ['tale.fb2.zip', 'FBZ', 'tale'],
    ['comic.cbz', 'CBZ', 'comic'],
  ])(
    'records %s with format %s and the file name %j as title when the metadata has none',
    async (name, format, title) => {
      const store = openStore();
      const { services } = fakeServices({ [name]: { metadata: { title: '  ' } } });
      const result = await importBookFile(store, file(name), { enrichOnline: false }, services);
      if (!result.ok) throw new Error('import failed');
      expect(await store.getBook(result.hash)).toMatchObject({ format, title });
    },
  );

  it('converts a text file to the same EPUB each time and keeps the first record', async () => {
    const store = openStore();
    const { services, opened } = fakeServices();
    const picked = () => file('《三体》刘慈欣.txt', '第一章\r\n\r\n正文');
    const first = await importBookFile(store, picked(), { enrichOnline: true }, services);
    await store.updateBook(first.ok ? first.hash : '', { title: 'Renamed', createdAt: 5 });
    const second = await importBookFile(store, picked(), { enrichOnline: true }, services);
    if (!first.ok || !second.ok) throw new Error('import failed');
    expect(second.hash).toBe(first.hash);
    expect(first.file).toMatchObject({ name: '三体.epub', type: 'application/epub+zip' });
    expect(Object.keys(unzipSync(new Uint8Array(await first.file.arrayBuffer())))[0]).toBe('mimetype');
    expect(first.hash).toBe(await hashBlob(first.file));
    // The engine reads the generated EPUB, once: the second import finds the record.
    expect(opened.map((f) => f.name)).toEqual(['三体.epub']);
    expect(await store.getBook(first.hash)).toMatchObject({ title: 'Renamed', createdAt: 5, format: 'EPUB' });
    expect(services.enrich).toHaveBeenCalledTimes(1);
    expect(services.notify).toHaveBeenCalledTimes(2);
  });

  it('does not wait for the online enrichment', async () => {
    const store = openStore();
    const { services } = fakeServices({}, { enrich: () => new Promise<boolean>(() => undefined) });
    const result = await importBookFile(store, file('a.md', '# Heading'), { enrichOnline: true }, services);
    expect(result).toMatchObject({ ok: true, audio: false });
  });

  describe('RAR and 7z comics', () => {
    const page = (path: string): ComicArchiveEntry => ({ path, bytes: new TextEncoder().encode(path) });
    const reader = (result: ComicArchiveResult | Error) => async () => {
      if (result instanceof Error) throw result;
      return result;
    };

    it('become a CBZ with pages in reading order', async () => {
      const store = openStore();
      const { services, opened } = fakeServices(
        { 'Vol 1.cbz': { metadata: { title: 'Vol One' } } },
        { readComicArchive: reader({ entries: [page('10.JPG'), page('2.jpg'), page('1.jpg')] }) },
      );
      const result = await importBookFile(store, file('Vol 1.CBR'), { enrichOnline: false }, services);
      if (!result.ok) throw new Error('import failed');
      expect(result.file).toMatchObject({ name: 'Vol 1.cbz', type: 'application/vnd.comicbook+zip' });
      expect(Object.keys(unzipSync(new Uint8Array(await result.file.arrayBuffer())))).toEqual([
        '1.jpg',
        '2.jpg',
        '10.jpg',
      ]);
      expect(opened[0]?.name).toBe('Vol 1.cbz');
      expect(await store.getBook(result.hash)).toMatchObject({ format: 'CBZ', title: 'Vol One' });
    });

    it.each([
      ['a password-protected archive', reader({ error: 'encrypted' }), 'reader.comicEncrypted'],
      ['an encrypted page', reader({ entries: [{ ...page('1.jpg'), encrypted: true }] }), 'reader.comicEncrypted'],
      ['an unreadable archive', reader({ error: 'failed', message: 'bad header' }), 'reader.comicFailed'],
      ['a reader that throws', reader(new Error('host gone')), 'reader.comicFailed'],
      ['no images', reader({ entries: [page('notes.txt')] }), 'reader.comicFailed'],
      ['no archive reader in this build', undefined, 'reader.comicFailed'],
    ])('fail with a message key for %s and store nothing', async (_label, readComicArchive, errorKey) => {
      const store = openStore();
      const { services } = fakeServices({}, readComicArchive ? { readComicArchive } : {});
      expect(await importBookFile(store, file('x.cb7'), { enrichOnline: false }, services)).toEqual({
        ok: false,
        errorKey,
      });
      expect(await store.listBooks()).toEqual([]);
    });
  });

  it('reports a storage failure by its message and leaves no file without its record', async () => {
    const store = openStore();
    const failing: LibraryStore = {
      ...store,
      putBookWithFile: async () => {
        throw new Error('Quota exceeded');
      },
    };
    const picked = file('book.epub');
    expect(await importBookFile(failing, picked, { enrichOnline: false }, fakeServices().services)).toEqual({
      ok: false,
      message: 'Quota exceeded',
    });
    const hash = await hashBlob(picked);
    expect(await store.getBookFile(hash)).toBeUndefined();
    expect(await store.getBook(hash)).toBeUndefined();
  });

  it('imports an audio file as an audiobook of one file', async () => {
    const store = openStore();
    const { services } = fakeServices(
      {},
      {
        readTags: async () => ({ title: 'Opening', album: 'The Album', durationMs: 90_000, chapters: [] }),
      },
    );
    const result = await importBookFile(store, file('01.ogg', 'sound', 'audio/ogg'), { enrichOnline: true }, services);
    if (!result.ok) throw new Error('import failed');
    expect(result.audio).toBe(true);
    expect(await store.getBook(result.hash)).toMatchObject({ format: 'AUDIO', title: 'The Album' });
    expect(services.notify).toHaveBeenCalledTimes(1);
    expect(services.enrich).not.toHaveBeenCalled();
  });

  it('stores nothing of a book the strict reader refuses, and keeps a book it can open', async () => {
    const store = openStore();
    const { services } = fakeServices();
    const engine = async (book: File) => {
      if ((await book.text()) === 'damaged') throw new Error('not a zip file');
      return { metadata: { title: 'Readable' }, getCover: async () => null, destroy: () => undefined } as never;
    };
    const strict = { ...services, readDetails: (book: File) => readOpenableBookDetails(book, engine) };
    expect(await importBookFile(store, file('bad.epub', 'damaged'), { enrichOnline: false }, strict)).toEqual({
      ok: false,
      errorKey: 'library.bookUnreadable',
    });
    expect(await store.listBooks()).toEqual([]);
    expect(await store.getBookFile(await hashBlob(file('bad.epub', 'damaged')))).toBeUndefined();
    const good = await importBookFile(store, file('good.epub', 'fine'), { enrichOnline: false }, strict);
    expect(good.ok && (await store.getBook(good.hash))?.title).toBe('Readable');
  });
});
