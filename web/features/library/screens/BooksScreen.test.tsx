// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { BookRecord } from '../../../core/library';
import { testBook, testHash } from '../../../core/library/testing';
import type { ImportResult } from '../import/importBookFile';
import type { LibraryScreenDeps } from '../controllers/libraryScreenDeps';
import { BooksScreen } from './BooksScreen';
import { renderScreen, testDeps, visibleText } from './testing';

afterEach(cleanup);

async function showBooks(books: BookRecord[], overrides: Partial<LibraryScreenDeps> = {}) {
  const deps = testDeps(overrides);
  for (const book of books) await deps.store.putBook(book);
  renderScreen(<BooksScreen deps={deps} />, '/library/books');
  if (books.length > 0) await screen.findByText(/^\d+ books?$/);
  return deps;
}

const shownTitles = () =>
  screen
    .queryAllByRole('link')
    .filter((link) => link.getAttribute('href')?.startsWith('/book?'))
    .map(visibleText);

const LIBRARY = [
  testBook({ hash: testHash(1), title: 'Walden', author: 'Thoreau', progress: [5, 10], updatedAt: 3 }),
  testBook({ hash: testHash(2), title: 'Emma', author: 'Austen', readingStatus: 'finished', updatedAt: 2 }),
  testBook({ hash: testHash(3), title: 'Manual', format: 'PDF', updatedAt: 1 }),
];

describe('BooksScreen filters', () => {
  it.each([
    ['status', () => fireEvent.click(screen.getByRole('button', { name: 'Finished' })), ['EmmaAusten']],
    ['type', () => fireEvent.click(screen.getByRole('button', { name: 'PDFs' })), ['Manual']],
    [
      'text over title and author, case-insensitive',
      () => fireEvent.change(screen.getByRole('searchbox'), { target: { value: '  THOREAU ' } }),
      ['WaldenThoreau'],
    ],
  ])('narrows the list by %s', async (_case, act, titles) => {
    await showBooks(LIBRARY);
    act();
    await waitFor(() => expect(shownTitles()).toEqual(titles));
  });

  it('offers type chips only when two kinds of book are present', async () => {
    await showBooks(LIBRARY.filter((book) => book.format === 'EPUB'));
    expect(screen.queryByRole('group', { name: 'Type' })).toBeNull();
    cleanup();
    await showBooks(LIBRARY);
    expect(
      within(screen.getByRole('group', { name: 'Type' }))
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['All types', 'Books', 'PDFs']);
  });

  it('says so when nothing matches, and shows the reading books in the continue row', async () => {
    await showBooks(LIBRARY);
    const row = screen.getByRole('region', { name: 'Continue' });
    // The title is isolated so a title in another script keeps its own direction inside the sentence.
    expect(within(row).getByRole('link').textContent).toBe('50% · \u2068Walden\u2069');
    expect(within(row).getByRole('link').getAttribute('href')).toBe(`/reader?book=${testHash(1)}`);
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'nothing like this' } });
    await screen.findByRole('heading', { name: 'No results' });
  });
});

describe('BooksScreen selection', () => {
  it('selects all shown books, removes them after confirmation and keeps the rest', async () => {
    const deps = await showBooks(LIBRARY);
    fireEvent.click(screen.getByRole('button', { name: 'Finished' }));
    fireEvent.click(screen.getByRole('button', { name: 'Select' }));
    fireEvent.click(screen.getByRole('button', { name: 'Select all' }));
    expect(screen.getByRole('button', { name: 'Deselect all' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Delete (1)' }));
    const dialog = screen.getByRole('alertdialog');
    expect(dialog.textContent).toContain('1 book and its files');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete' }));
    await waitFor(async () => expect((await deps.store.listBooks()).map((b) => b.title)).toEqual(['Walden', 'Manual']));
  });

  it('toggles a book on tap instead of opening it, and cancelling removes nothing', async () => {
    const deps = await showBooks(LIBRARY);
    fireEvent.click(screen.getByRole('button', { name: 'Select' }));
    const walden = screen.getByRole('button', { name: /^Walden/ });
    fireEvent.click(walden);
    expect(walden.getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByTestId('location').textContent).toBe('/library/books');
    fireEvent.click(screen.getByRole('button', { name: 'Delete (1)' }));
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    fireEvent.click(walden);
    expect(screen.getByRole('button', { name: 'Delete (0)' }).hasAttribute('disabled')).toBe(true);
    expect(await deps.store.listBooks()).toHaveLength(3);
  });
});

describe('BooksScreen view menu', () => {
  it('steps the columns from automatic and back, and writes the view setting', async () => {
    const deps = await showBooks(LIBRARY);
    fireEvent.click(screen.getByRole('button', { name: 'View' }));
    const fewer = screen.getByRole('button', { name: 'Fewer columns' });
    expect(fewer.hasAttribute('disabled')).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'More columns' }));
    expect(screen.getByText('3')).toBeTruthy();
    await waitFor(async () => expect((await deps.settings?.load())?.libraryView.columns).toBe(3));
    expect(screen.getByRole('button', { name: 'View (changed)' })).toBeTruthy();
    fireEvent.click(fewer);
    expect(screen.getByText('Auto')).toBeTruthy();
    await waitFor(async () => expect((await deps.settings?.load())?.libraryView.columns).toBe(0));
  });

  it('groups by status under translated headings with their sizes', async () => {
    await showBooks(LIBRARY);
    fireEvent.click(screen.getByRole('button', { name: 'View' }));
    fireEvent.change(screen.getByRole('combobox', { name: 'Group by' }), { target: { value: 'status' } });
    const headings = await screen.findAllByRole('heading', { level: 2 });
    expect(headings.map((h) => h.textContent)).toEqual(expect.arrayContaining(['Reading1', 'Finished1', 'Unread1']));
  });
});

describe('BooksScreen import', () => {
  const file = (name: string) => new File(['x'], name);

  it('imports several dropped files and names the ones the library already had', async () => {
    const imported: string[] = [];
    const importFile = async (picked: File): Promise<ImportResult> => {
      imported.push(picked.name);
      if (picked.name === 'broken.epub') return { ok: false, message: 'not a book' };
      return { ok: true, hash: picked.name === 'walden.epub' ? testHash(1) : testHash(9), file: picked, audio: false };
    };
    await showBooks(LIBRARY, { importFile });
    const files = [file('walden.epub'), file('new.txt'), file('broken.epub')];
    await act(async () => {
      fireEvent.drop(screen.getByRole('searchbox'), {
        dataTransfer: { files, types: ['Files'] },
      });
    });
    const status = await screen.findByText(/Already in your library/);
    expect(imported).toEqual(['walden.epub', 'new.txt', 'broken.epub']);
    expect(status.textContent).toBe('Already in your library: walden.epub');
    expect(screen.getByText('1 book added to your library.')).toBeTruthy();
    expect(screen.getByText("Couldn't import broken.epub: not a book")).toBeTruthy();
  });
});
