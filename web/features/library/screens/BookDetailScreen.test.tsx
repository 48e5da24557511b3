// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { testBook, testHash } from '../../../core/library/testing';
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
