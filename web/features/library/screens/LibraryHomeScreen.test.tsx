// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { BookRecord } from '../../../core/library';
import { testBook, testHash } from '../../../core/library/testing';
import { LibraryHomeScreen } from './LibraryHomeScreen';
import { renderScreen, testDeps, visibleText } from './testing';

afterEach(cleanup);

async function showHome(books: BookRecord[]) {
  const deps = testDeps();
  for (const book of books) await deps.store.putBook(book);
  renderScreen(<LibraryHomeScreen deps={deps} />, '/library');
  if (books.length > 0) await screen.findAllByText(books[0]?.title ?? '');
  return deps;
}

const shelf = (name: string) => screen.getByRole('region', { name });
const itemTitles = (region: HTMLElement) => within(region).queryAllByRole('listitem').map(visibleText);

const FRENCH = testBook({ hash: testHash(1), title: 'Candide', primaryLanguage: 'fr-FR', progress: [1, 4] });
const ENGLISH = testBook({ hash: testHash(2), title: 'Walden', primaryLanguage: 'en' });
const UNKNOWN = testBook({ hash: testHash(3), title: 'Notes' });
const AUDIO = testBook({ hash: testHash(4), title: 'Spoken', format: 'AUDIO' });
const COMIC = testBook({ hash: testHash(5), title: 'Panels', format: 'CBZ' });

describe('LibraryHomeScreen shelves', () => {
  it('puts each owned item on its shelf, with progress and the right link, and an explore link where nothing is owned', async () => {
    await showHome([FRENCH, AUDIO, COMIC]);
    expect(itemTitles(shelf('Books'))).toEqual(['25%Candide']);
    expect(
      within(shelf('Books'))
        .getByRole('link', { name: /Candide/ })
        .getAttribute('href'),
    ).toBe(`/book?hash=${FRENCH.hash}`);
    expect(
      within(shelf('Audiobooks'))
        .getByRole('link', { name: /Spoken/ })
        .getAttribute('href'),
    ).toBe(`/listen?hash=${AUDIO.hash}`);
    expect(itemTitles(shelf('Comics'))).toEqual(['Panels']);
    expect(within(shelf('Podcasts')).getByRole('link', { name: 'Explore' }).getAttribute('href')).toBe('/podcasts');
  });

  it('keeps items in a chosen language and those without one', async () => {
    await showHome([FRENCH, ENGLISH, UNKNOWN]);
    fireEvent.click(within(screen.getByRole('group', { name: 'Language' })).getByRole('button', { name: 'French' }));
    await waitFor(() => expect(itemTitles(shelf('Books'))).toEqual(['25%Candide', 'Notes']));
  });

  it('hides a shelf through the category filter and remembers it', async () => {
    const deps = await showHome([FRENCH]);
    fireEvent.click(screen.getByRole('button', { name: 'Shelves' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Comics' }));
    await waitFor(() => expect(screen.queryByRole('region', { name: 'Comics' })).toBeNull());
    await waitFor(async () => expect((await deps.settings?.load())?.home.hiddenBlocks).toEqual(['comics']));
  });
});

describe('LibraryHomeScreen selection', () => {
  it('shows only owned items, counts them, and removes the chosen ones', async () => {
    const deps = await showHome([FRENCH, ENGLISH, AUDIO]);
    fireEvent.click(screen.getByRole('button', { name: 'Select' }));
    expect(screen.queryByRole('region', { name: 'Podcasts' })).toBeNull();
    expect(within(shelf('Books')).getByText('2 items')).toBeTruthy();
    fireEvent.click(within(shelf('Books')).getByRole('button', { name: /Walden/ }));
    fireEvent.click(within(shelf('Audiobooks')).getByRole('button', { name: /Spoken/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Delete (2)' }));
    fireEvent.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(async () => expect((await deps.store.listBooks()).map((book) => book.title)).toEqual(['Candide']));
  });

  it('says so when nothing is owned', async () => {
    await showHome([]);
    fireEvent.click(screen.getByRole('button', { name: 'Select' }));
    expect(screen.getByText('Nothing here is yours yet.')).toBeTruthy();
  });
});

describe('LibraryHomeScreen shelf order', () => {
  const shelfNames = () =>
    screen.getAllByRole('region').map((region) => within(region).getByRole('heading').textContent);
  const orderList = () =>
    within(screen.getByRole('list', { name: 'Shelf order' }))
      .getAllByRole('listitem')
      .map(visibleText);

  it('moves a shelf from the layout menu, keeps the focus on it, shows the new order and stores it', async () => {
    const deps = await showHome([FRENCH]);
    const before = shelfNames();
    expect(before.slice(0, 2)).toEqual(['Books', 'Comics']);
    fireEvent.click(screen.getByRole('button', { name: 'Layout' }));

    fireEvent.click(screen.getByRole('button', { name: 'Move Comics up' }));
    await waitFor(() => expect(shelfNames().slice(0, 2)).toEqual(['Comics', 'Books']));
    expect(orderList().slice(0, 2)).toEqual(['Comics', 'Books']);
    // At the top it can only go down, so the focus moves to that button.
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Move Comics down' }));
    expect(screen.getByRole('button', { name: 'Move Comics up' }).hasAttribute('disabled')).toBe(true);

    fireEvent.click(screen.getByRole('button', { name: 'Move Books down' }));
    await waitFor(() => expect(shelfNames().slice(0, 3)).toEqual(['Comics', 'Audiobooks', 'Books']));
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Move Books down' }));
    await waitFor(async () =>
      expect((await deps.settings?.load())?.home.blockOrder.slice(0, 3)).toEqual(['comics', 'audiobooks', 'books']),
    );
  });

  it('orders hidden shelves too, and reset forgets the order but keeps the hidden shelves', async () => {
    const deps = await showHome([FRENCH]);
    fireEvent.click(screen.getByRole('button', { name: 'Shelves' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Comics' }));
    await waitFor(() => expect(screen.queryByRole('region', { name: 'Comics' })).toBeNull());
    fireEvent.click(screen.getByRole('button', { name: 'Layout' }));
    fireEvent.click(screen.getByRole('button', { name: 'Move Comics up' }));
    await waitFor(() => expect(orderList()[0]).toBe('Comics'));
    fireEvent.click(screen.getByRole('button', { name: 'Reset layout' }));
    await waitFor(() => expect(orderList()[0]).toBe('Books'));
    await waitFor(async () => {
      const home = (await deps.settings?.load())?.home;
      expect([home?.blockOrder, home?.hiddenBlocks]).toEqual([[], ['comics']]);
    });
  });
});
