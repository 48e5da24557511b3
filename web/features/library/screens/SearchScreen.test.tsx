// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { BookRecord } from '../../../core/library';
import { testBook, testHash } from '../../../core/library/testing';
import type { SearchChunkRecord, SearchIndexMeta } from '../../../core/librarySearch';
import { SearchScreen } from './SearchScreen';
import { renderScreen, testDeps } from './testing';

afterEach(cleanup);

function meta(bookHash: string, status: SearchIndexMeta['status'] = 'indexed'): SearchIndexMeta {
  return { bookHash, status, chunkCount: 0, format: 'EPUB', indexedAt: 1 };
}

function chunk(bookHash: string, n: number, body: string, cfi: string | null = `epubcfi(/6/${2 * n + 2}!/4/2:0)`) {
  const record: SearchChunkRecord = {
    key: `${bookHash}:0:0:${n}`,
    bookHash,
    chunkId: `0:0:${n}`,
    text: body,
    body,
    cfi,
    sectionIndex: n,
    page: n + 1,
  };
  return record;
}

interface Indexed {
  book: BookRecord;
  status?: SearchIndexMeta['status'];
  chunks?: SearchChunkRecord[];
}

async function showSearch(indexed: Indexed[], unindexed: BookRecord[] = []) {
  const deps = testDeps();
  for (const { book, status, chunks = [] } of indexed) {
    await deps.store.putBook(book);
    await deps.searchStore.saveIndex(meta(book.hash, status), chunks);
  }
  for (const book of unindexed) await deps.store.putBook(book);
  renderScreen(<SearchScreen deps={deps} debounceMs={0} />, '/search');
  await screen.findByText(/books indexed$/);
  return deps;
}

const search = (query: string) => fireEvent.change(screen.getByRole('searchbox'), { target: { value: query } });

const FOX = testBook({ hash: testHash(1), title: 'Fox <b>Tales</b>' });
const OWL = testBook({ hash: testHash(2), title: 'Owl Notes' });

describe('SearchScreen', () => {
  it('shows four hits of five, offers the one more and hides it again', async () => {
    const chunks = [0, 1, 2, 3, 4].map((n) => chunk(FOX.hash, n, `the red fox number ${n} ran`));
    await showSearch([{ book: FOX, chunks }, { book: OWL }]);
    search('fox');
    const book = await screen.findByRole('region', { name: 'Fox <b>Tales</b>' });
    expect(within(book).getByText('5 hits')).toBeTruthy();
    expect(within(book).getAllByRole('link')).toHaveLength(4);
    fireEvent.click(within(book).getByRole('button', { name: 'Show 1 more' }));
    expect(within(book).getAllByRole('link')).toHaveLength(5);
    fireEvent.click(within(book).getByRole('button', { name: 'Show less' }));
    expect(within(book).getAllByRole('link')).toHaveLength(4);
  });

  it('links a hit to its position, shows the excerpt as text and names the book as stored', async () => {
    await showSearch([
      { book: FOX, chunks: [chunk(FOX.hash, 0, 'a <i>red</i> fox at dusk')] },
      { book: OWL, chunks: [chunk(OWL.hash, 0, 'an owl and a fox', null)] },
    ]);
    search('"red" fox');
    const book = await screen.findByRole('region', { name: 'Fox <b>Tales</b>' });
    const link = within(book).getByRole('link');
    expect(link.getAttribute('href')).toBe(
      `/reader?book=${FOX.hash}&loc=${encodeURIComponent('epubcfi(/6/2!/4/2:0)')}`,
    );
    expect(link.querySelector('mark')?.textContent).toBe('red');
    expect(link.textContent).toBe('a <i>red</i> fox at dusk');
    expect(link.querySelector('i')).toBeNull();
    // The phrase keeps the owl's chunk out although it holds "fox".
    expect(screen.queryByRole('region', { name: 'Owl Notes' })).toBeNull();
  });

  it('reads a page number for a hit whose chunk lacks the needle, and says when nothing matches', async () => {
    await showSearch([{ book: OWL, chunks: [{ ...chunk(OWL.hash, 2, 'Owls hunt'), text: 'prefix words hunt' }] }]);
    search('prefix');
    const book = await screen.findByRole('region', { name: 'Owl Notes' });
    expect(within(book).getByRole('link').textContent).toContain('Open at page 3');
    search('nothing of that');
    await screen.findByText('No results');
  });

  it('restricts hits to the chosen books', async () => {
    await showSearch([
      { book: FOX, chunks: [chunk(FOX.hash, 0, 'night falls')] },
      { book: OWL, chunks: [chunk(OWL.hash, 0, 'night watch')] },
    ]);
    const chips = screen.getByRole('group', { name: 'Search in' });
    expect(
      within(chips)
        .getAllByRole('button')
        .map((chip) => chip.textContent),
    ).toEqual(['All books', 'Fox <b>Tales</b>', 'Owl Notes']);
    search('night');
    await screen.findByRole('region', { name: 'Owl Notes' });
    fireEvent.click(within(chips).getByRole('button', { name: 'Fox <b>Tales</b>' }));
    await waitFor(() => expect(screen.queryByRole('region', { name: 'Owl Notes' })).toBeNull());
    expect(screen.getByRole('region', { name: 'Fox <b>Tales</b>' })).toBeTruthy();
  });

  it('counts empty and failed books as indexed and offers a build only for books without a record', async () => {
    const pdf = testBook({ hash: testHash(5), title: 'Scan', format: 'PDF' });
    await showSearch(
      [
        { book: FOX, status: 'empty' },
        { book: OWL, status: 'error' },
      ],
      [pdf],
    );
    expect(screen.getByText(/books indexed$/).textContent).toBe('2 of 3 books indexed');
    expect(screen.queryByRole('button', { name: 'Build index' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Clear index' })).toBeTruthy();
    // One indexed book offers no scope chips.
    expect(screen.queryByRole('group', { name: 'Search in' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Clear index' }));
    await waitFor(() => expect(screen.getByText(/books indexed$/).textContent).toBe('0 of 3 books indexed'));
    expect(screen.getByRole('button', { name: 'Build index' })).toBeTruthy();
  });
});
