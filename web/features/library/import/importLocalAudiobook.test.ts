import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { hashBlob, sha256Hex } from '../../../core/bookImport';
import { createWebLibraryStore, type LibraryStore } from '../stores/libraryStore';
import type { AudioTags } from './audioTags';
import { type ImportAudiobookServices, importLocalAudiobook } from './importLocalAudiobook';

const NOW = 1_700_000_000_000;
const openStore = () =>
  createWebLibraryStore({ indexedDB: new IDBFactory(), now: () => NOW, storage: { persist: async () => true } });

const audio = (name: string, folder?: string) => {
  const file = new File([`sound of ${name}`], name, { type: 'audio/mpeg' });
  if (folder) Object.defineProperty(file, 'webkitRelativePath', { value: `${folder}/${name}` });
  return file;
};

/** Tags by file name; files not listed have none (their reading fails). */
function services(tags: Record<string, AudioTags>, extra: Partial<ImportAudiobookServices> = {}) {
  return {
    readTags: async (file: Blob) => {
      const found = tags[(file as File).name];
      if (!found) throw new Error('no tags');
      return structuredClone(found);
    },
    probeDuration: async () => 5000,
    makeThumbnail: async (image: Blob) => image,
    now: () => NOW,
    ...extra,
  };
}

describe('importLocalAudiobook', () => {
  it('orders files naturally, lays their chapters on one time line and stores every part', async () => {
    const store = openStore();
    const files = [audio('Track 10.mp3'), audio('cover.jpg'), audio('Track 2.mp3')];
    files[1] = new File(['jpeg'], 'cover.jpg', { type: 'image/jpeg' });
    const result = await importLocalAudiobook(
      store,
      files,
      { language: 'de' },
      services({
        'Track 2.mp3': {
          title: 'Two',
          author: 'Writer',
          narrator: 'Reader',
          genre: 'Drama',
          language: 'en',
          durationMs: 60_000,
          cover: new Blob(['art'], { type: 'image/png' }),
          chapters: [
            { title: 'B', start: 30, timeScale: 1 },
            { title: 'A', start: 0, timeScale: 1 },
          ],
        },
      }),
    );
    const digests = [await hashBlob(audio('Track 2.mp3')), await hashBlob(audio('Track 10.mp3'))];
    const hash = await sha256Hex(`audio:imported:${digests.join('|')}`);
    expect(result).toEqual({ hash, title: 'Two', chapters: 3 });
    expect(await store.getBook(hash)).toEqual({
      hash,
      format: 'AUDIO',
      title: 'Two',
      author: 'Writer',
      primaryLanguage: 'de',
      createdAt: NOW,
      updatedAt: NOW,
      readingStatus: 'unread',
    });
    expect((await store.getConfig(hash))?.audiobook).toEqual({
      files: [
        { index: 0, durationMs: 60_000, title: 'Two' },
        { index: 1, durationMs: 5000, title: 'Track 10' },
      ],
      chapters: [
        { index: 0, title: 'A', fileIndex: 0, startMs: 0, endMs: 30_000 },
        { index: 1, title: 'B', fileIndex: 0, startMs: 30_000, endMs: 60_000 },
        { index: 2, title: 'Track 10', fileIndex: 1, startMs: 60_000, endMs: 65_000 },
      ],
      totalDurationMs: 65_000,
      source: 'imported',
      streaming: false,
      language: 'de',
      narrator: 'Reader',
      genre: 'Drama',
    });
    expect(await (await store.getAudioFile(hash, 1))?.text()).toBe('sound of Track 10.mp3');
    expect((await store.getBookCover(hash))?.type).toBe('image/png');
    expect(await store.getConfig(hash)).toMatchObject({
      lastMode: 'listen',
      audioPosition: { fileIndex: 0, offsetMs: 0, absoluteMs: 0, chapterIndex: 0, updatedAt: NOW },
    });
  });

  it.each([
    [
      'the option',
      { title: ' Given ' },
      [audio('a.mp3', 'Folder')],
      { 'a.mp3': { album: 'Album', chapters: [] } },
      'Given',
    ],
    ['the album', {}, [audio('a.mp3', 'Folder')], { 'a.mp3': { album: 'Album', title: 'T', chapters: [] } }, 'Album'],
    ['the folder', {}, [audio('a.mp3', 'Folder')], { 'a.mp3': { title: 'T', chapters: [] } }, 'Folder'],
    ['the tag title', {}, [audio('a.mp3')], { 'a.mp3': { title: 'T', chapters: [] } }, 'T'],
    ['the file name', {}, [audio('01 - Start.mp3')], {}, '01 - Start'],
  ])('takes the title from %s', async (_label, options, files, tags, title) => {
    expect((await importLocalAudiobook(openStore(), files, options, services(tags))).title).toBe(title);
  });

  it('keeps what an existing book had: creation, status, position and mode', async () => {
    const store = openStore();
    const files = [audio('a.mp3')];
    const { hash } = await importLocalAudiobook(store, files, {}, services({}));
    await store.updateBook(hash, { createdAt: 7, readingStatus: 'finished' });
    const position = { fileIndex: 0, offsetMs: 9, absoluteMs: 9, chapterIndex: 0, updatedAt: 3 };
    await store.updateConfig(hash, { audioPosition: position, lastMode: 'read', location: 'epubcfi(/6/2)' });
    await importLocalAudiobook(store, files, {}, services({}));
    expect(await store.getBook(hash)).toMatchObject({ createdAt: 7, readingStatus: 'finished' });
    expect(await store.getConfig(hash)).toMatchObject({
      audioPosition: position,
      lastMode: 'read',
      location: 'epubcfi(/6/2)',
    });
  });

  it('refuses a selection without audio files', async () => {
    await expect(importLocalAudiobook(openStore(), [new File(['x'], 'notes.txt')])).rejects.toThrow('no-audio-files');
  });

  it('removes a new book again when storing fails part-way, and leaves an existing one', async () => {
    const store = openStore();
    const failOn = (s: LibraryStore): LibraryStore => ({
      ...s,
      updateConfig: async () => {
        throw new Error('disk full');
      },
    });
    const files = [audio('a.mp3'), audio('b.mp3')];
    await expect(importLocalAudiobook(failOn(store), files, {}, services({}))).rejects.toThrow('disk full');
    expect(await store.listBooks()).toEqual([]);
    const hash = (await importLocalAudiobook(store, files, {}, services({}))).hash;
    await expect(importLocalAudiobook(failOn(store), files, {}, services({}))).rejects.toThrow('disk full');
    expect(await store.getBook(hash)).toBeDefined();
    expect(await store.getAudioFile(hash, 1)).toBeDefined();
  });
});
