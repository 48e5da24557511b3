// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { testBook, testHash } from '../../../core/library/testing';
import { enrichBookOnline } from '../import/enrichBookOnline';
import { BookDetailScreen } from './BookDetailScreen';
import { renderScreen, testDeps } from './testing';

afterEach(cleanup);

const BOOK = testBook({ hash: testHash(7), title: 'Walden', description: '<img src=x onerror=alert(1)>Woods' });

describe('BookDetailScreen', () => {
  it('shows the record as text, changes the reading status and removes the book after confirmation', async () => {
    const deps = testDeps();
    await deps.store.putBook(BOOK);
    renderScreen(<BookDetailScreen deps={deps} hash={BOOK.hash} />, `/book?hash=${BOOK.hash}`);
    await screen.findByRole('heading', { name: 'Walden' });
    expect(screen.getByText('<img src=x onerror=alert(1)>Woods')).toBeTruthy();
    expect(document.querySelector('img[src="x"]')).toBeNull();
    expect(screen.getByRole('link', { name: 'Read' }).getAttribute('href')).toBe(`/reader?book=${BOOK.hash}`);

    fireEvent.change(screen.getByRole('combobox', { name: 'Reading status' }), { target: { value: 'finished' } });
    await waitFor(async () => expect((await deps.store.getBook(BOOK.hash))?.readingStatus).toBe('finished'));

    fireEvent.click(screen.getByRole('button', { name: 'Remove from library' }));
    fireEvent.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(screen.getByTestId('location').textContent).toBe('/library/books'));
    expect(await deps.store.getBook(BOOK.hash)).toBeUndefined();
  });

  it.each([
    ['no hash', null],
    ['a value that is not a hash', '../etc'],
    ['a hash the library lacks', testHash(8)],
  ])('says the book is not in the library for %s', async (_case, hash) => {
    renderScreen(<BookDetailScreen deps={testDeps()} hash={hash} />, '/book');
    await screen.findByText('This book is not in your library.');
  });
});

describe('BookDetailScreen online matching', () => {
  const VOLUMES = {
    items: [
      {
        volumeInfo: {
          title: 'Walden Two',
          authors: ['B. F. Skinner'],
          publisher: 'Macmillan',
          imageLinks: { thumbnail: 'http://books.example/walden-two.jpg' },
        },
      },
      {
        volumeInfo: {
          title: 'Walden',
          authors: ['Henry David Thoreau'],
          publisher: 'Ticknor and Fields',
          imageLinks: { thumbnail: 'http://books.example/walden.jpg' },
        },
      },
    ],
  };

  // The web service as the book page's matching reaches it: the catalogue
  // answer and the cover through the proxy, from recorded bodies.
  function stubService(answer: unknown) {
    const asked: string[] = [];
    const fetch = async (input: string) => {
      asked.push(input);
      if (input.startsWith('/api/metadata/match?')) return new Response(JSON.stringify(answer));
      if (input.startsWith('/api/opds/proxy?'))
        return new Response('jpeg', { headers: { 'content-type': 'image/jpeg' } });
      return new Response('', { status: 404 });
    };
    return { asked, fetch, makeThumbnail: async (image: Blob) => image };
  }

  it('fills the empty fields and the cover, keeps what the book had, and says so', async () => {
    const deps = testDeps();
    const service = stubService(VOLUMES);
    deps.matchOnline = (hash) => enrichBookOnline(deps.store, hash, service);
    await deps.store.putBook({ ...BOOK, author: 'H. D. Thoreau', description: undefined });
    renderScreen(<BookDetailScreen deps={deps} hash={BOOK.hash} />, `/book?hash=${BOOK.hash}`);

    fireEvent.click(await screen.findByRole('button', { name: 'Match online' }));
    await screen.findByText('Missing details were filled in from the online catalogue.');
    expect(service.asked[0]).toBe(
      `/api/metadata/match?q=${encodeURIComponent('intitle:"Walden" inauthor:"H. D. Thoreau"')}`,
    );
    const stored = await deps.store.getBook(BOOK.hash);
    expect([stored?.author, stored?.publisher]).toEqual(['H. D. Thoreau', 'Ticknor and Fields']);
    await screen.findByText('Ticknor and Fields');
    // The cover is fetched through the service's proxy over https (storing it is the matching's own test).
    expect(service.asked[1]).toBe(`/api/opds/proxy?url=${encodeURIComponent('https://books.example/walden.jpg')}`);
  });

  it.each([
    ['a catalogue without a close title', { items: [{ volumeInfo: { title: 'Moby Dick' } }] }],
    ['an answer that is not a volume list', '<html>'],
  ])('changes nothing and says so for %s', async (_case, answer) => {
    const deps = testDeps();
    deps.matchOnline = (hash) => enrichBookOnline(deps.store, hash, stubService(answer));
    await deps.store.putBook(BOOK);
    renderScreen(<BookDetailScreen deps={deps} hash={BOOK.hash} />, `/book?hash=${BOOK.hash}`);
    fireEvent.click(await screen.findByRole('button', { name: 'Match online' }));
    await screen.findByText('The online catalogue had nothing to add.');
    expect(await deps.store.getBook(BOOK.hash)).toEqual(BOOK);
  });
});
