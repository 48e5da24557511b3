import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import type { BookRecord } from '../../../core/library';
import { createWebLibraryStore } from '../stores/libraryStore';
import { enrichBookOnline } from './enrichBookOnline';

const HASH = 'c'.repeat(64);
const LATER = 1_800_000_000_000;

async function storeWith(fields: Partial<BookRecord>) {
  const store = createWebLibraryStore({
    indexedDB: new IDBFactory(),
    now: () => LATER,
    storage: { persist: async () => true },
  });
  await store.putBook({
    hash: HASH,
    format: 'EPUB',
    title: 'Dune_Messiah.epub',
    createdAt: 1,
    updatedAt: 1,
    ...fields,
  });
  return store;
}

const VOLUMES = {
  items: [
    { volumeInfo: { title: 'Something Else', authors: ['Nobody'] } },
    {
      volumeInfo: {
        title: 'Dune Messiah',
        authors: ['Frank Herbert', 'Another'],
        publisher: 'Putnam',
        publishedDate: '1969',
        description: 'Second book.',
        language: 'en',
        categories: ['Fiction'],
        industryIdentifiers: [{ type: 'ISBN_13', identifier: '9780593098233' }],
        imageLinks: { thumbnail: 'http://covers.example/dm.jpg' },
      },
    },
  ],
};

/** A web service stand-in: answers by path and records what was asked. */
function service(routes: Record<string, () => Response>) {
  const asked: string[] = [];
  const fetch = async (input: string) => {
    asked.push(input);
    const path = input.split('?')[0] as string;
    const route = routes[path];
    if (!route) throw new TypeError('network down');
    return route();
  };
  return { asked, fetch, makeThumbnail: async (image: Blob) => image };
}

const json = (body: unknown, status = 200) =>
  new Response(JSON.stringify(body), { status, headers: { 'content-type': 'application/json' } });
const image = (type = 'image/jpeg', body = 'jpegbytes') => new Response(body, { headers: { 'content-type': type } });

describe('enrichBookOnline', () => {
  it('fills only empty fields from the best match and stores its cover', async () => {
    const store = await storeWith({ author: 'Kept Author', tags: [], publisher: '' });
    const web = service({ '/api/metadata/match': () => json(VOLUMES), '/api/opds/proxy': () => image() });
    expect(await enrichBookOnline(store, HASH, web)).toBe(true);
    expect(web.asked).toEqual([
      `/api/metadata/match?q=${encodeURIComponent('intitle:"Dune Messiah" inauthor:"Kept Author"')}`,
      `/api/opds/proxy?url=${encodeURIComponent('https://covers.example/dm.jpg')}`,
    ]);
    expect(await store.getBook(HASH)).toEqual({
      hash: HASH,
      format: 'EPUB',
      title: 'Dune_Messiah.epub',
      author: 'Kept Author',
      publisher: 'Putnam',
      description: 'Second book.',
      tags: ['Fiction'],
      primaryLanguage: 'en',
      identifier: 'urn:isbn:9780593098233',
      publishedAt: Date.UTC(1969, 0, 1),
      createdAt: 1,
      updatedAt: LATER,
    });
    expect(await (await store.getBookCover(HASH))?.text()).toBe('jpegbytes');
  });

  it('asks by ISBN when the book has one, and keeps an existing cover', async () => {
    const store = await storeWith({ identifier: 'urn:isbn:978-0-593-09823-3' });
    await store.putBookCover(HASH, new Blob(['own']));
    const web = service({ '/api/metadata/match': () => json(VOLUMES) });
    expect(await enrichBookOnline(store, HASH, web)).toBe(true);
    expect(web.asked).toEqual([`/api/metadata/match?q=${encodeURIComponent('isbn:9780593098233')}`]);
    expect(await (await store.getBookCover(HASH))?.text()).toBe('own');
  });

  it.each([
    ['the request fails', {}],
    ['the service answers with an error', { '/api/metadata/match': () => json(VOLUMES, 502) }],
    ['the answer is not JSON', { '/api/metadata/match': () => new Response('<html>') }],
    ['no candidate is similar enough', { '/api/metadata/match': () => json({ items: [VOLUMES.items[0]] }) }],
  ])('changes nothing when %s', async (_label, routes) => {
    const store = await storeWith({});
    const before = await store.getBook(HASH);
    expect(await enrichBookOnline(store, HASH, service(routes))).toBe(false);
    expect(await store.getBook(HASH)).toEqual(before);
  });

  it.each([
    ['not an image', () => image('text/html', '<html>')],
    ['empty', () => image('image/png', '')],
    ['a failure', () => new Response('', { status: 404, headers: { 'content-type': 'image/png' } })],
  ])('stores no cover when the proxy answer is %s', async (_label, proxy) => {
    const store = await storeWith({
      author: 'A',
      publisher: 'P',
      description: 'D',
      tags: ['T'],
      primaryLanguage: 'x',
      identifier: 'id',
      publishedAt: 1,
    });
    const web = service({ '/api/metadata/match': () => json(VOLUMES), '/api/opds/proxy': proxy });
    expect(await enrichBookOnline(store, HASH, web)).toBe(false);
    expect(await store.getBookCover(HASH)).toBeUndefined();
  });

  it('leaves removed and unknown books alone', async () => {
    const store = await storeWith({ deletedAt: 5 });
    const web = service({ '/api/metadata/match': () => json(VOLUMES) });
    expect(await enrichBookOnline(store, HASH, web)).toBe(false);
    expect(await enrichBookOnline(store, 'd'.repeat(64), web)).toBe(false);
    expect(web.asked).toEqual([]);
  });
});
