import type { HeadlessBook } from '@ovra/renderer';
import { describe, expect, it } from 'vitest';
import { writeStoredZip } from '../../../core/bookImport';
import { readBookDetails } from './bookDetails';

const comic = (xml: string) =>
  new File([writeStoredZip([{ path: 'ComicInfo.xml', bytes: new TextEncoder().encode(xml) }])], 'c.cbz');

/** A stand-in engine: gives `metadata` and a cover, or fails to open; counts releases. */
function engine(metadata: HeadlessBook['metadata'] | Error, cover: Blob | Error | null = null) {
  const state = { released: 0 };
  const open = async (): Promise<HeadlessBook> => {
    if (metadata instanceof Error) throw metadata;
    return {
      metadata,
      isFixedLayout: false,
      sectionCount: 1,
      extractSectionBlocks: async () => [],
      cfisForSection: async () => [],
      getCover: async () => {
        if (cover instanceof Error) throw cover;
        return cover;
      },
      destroy: () => {
        state.released++;
      },
    };
  };
  return { open, state };
}

describe('readBookDetails', () => {
  it('takes metadata and cover from the engine and releases it', async () => {
    const { open, state } = engine({ title: 'T', author: 'A', language: 'en' }, new Blob(['c']));
    const details = await readBookDetails(new File(['epub'], 'b.epub'), open);
    expect(details.metadata).toEqual({ title: 'T', author: 'A', language: 'en' });
    expect(await details.cover?.text()).toBe('c');
    expect(state.released).toBe(1);
  });

  it('lets ComicInfo.xml override the engine, with title and author empty unless it names them', async () => {
    const { open } = engine({ title: 'page01', author: 'Scanner', language: 'en', publisher: 'Engine Press' });
    const details = await readBookDetails(
      comic('<ComicInfo><Series>Run</Series><Publisher>Pub</Publisher></ComicInfo>'),
      open,
    );
    expect(details.metadata).toEqual({ title: '', author: '', language: 'en', seriesName: 'Run', publisher: 'Pub' });
  });

  it.each([
    ['fails to open', engine(new Error('not a book')), 0],
    ['fails to give its cover', engine({ title: 'T', author: 'A' }, new Error('bad image')), 1],
  ])('keeps what it can when the engine %s, releasing what it opened', async (_label, { open, state }, released) => {
    const details = await readBookDetails(comic('<ComicInfo><Title>Kept</Title></ComicInfo>'), open);
    expect(details.metadata).toMatchObject({ title: 'Kept', author: '' });
    expect(details.cover).toBeUndefined();
    expect(state.released).toBe(released);
  });
});
