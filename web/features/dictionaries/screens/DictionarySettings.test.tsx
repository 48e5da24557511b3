// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildMDict } from '../../../core/dictionary/fixtures/mdict';
import { buildStarDict } from '../../../core/dictionary/fixtures/stardict';
import { I18nProvider } from '../../../i18n';
import { createDictionaryStore, type DictionaryStore } from '../stores/dictionaryStore';
import { DictionarySettings } from './DictionarySettings';

afterEach(cleanup);

const file = (bytes: Uint8Array, name: string): File => new File([bytes as Uint8Array<ArrayBuffer>], name);
const star = buildStarDict([{ word: 'ahoj', body: 'hello' }], { bookname: '<img src=x onerror=alert(1)>' });

async function renderPage(store: DictionaryStore = createDictionaryStore(new IDBFactory())) {
  render(
    <I18nProvider preference={{ load: async () => 'en', save: async () => undefined }} documentElement={null}>
      <DictionarySettings store={store} />
    </I18nProvider>,
  );
  await screen.findByText('Free Dictionary');
  return store;
}

const rows = (): string[] => [...document.querySelectorAll('[data-dictionary]')].map((row) => row.textContent ?? '');

function pick(files: File[]): void {
  fireEvent.change(screen.getByTestId('dictionary-files'), { target: { files } });
}

describe('the dictionaries page', () => {
  it('lists the seeded online dictionary, which cannot be removed', async () => {
    await renderPage();
    expect(rows()).toEqual(['Free DictionaryOnline']);
    expect(screen.queryByRole('button', { name: 'Remove' })).toBeNull();
  });

  it('imports a StarDict set and an MDX last, showing names as text', async () => {
    const store = await renderPage();
    pick([file(star.ifo, 'cs.ifo'), file(star.idx, 'cs.idx'), file(star.dict, 'cs.dict.dz')]);
    await screen.findByText('<img src=x onerror=alert(1)>');
    expect(document.querySelector('img')).toBeNull();
    pick([file(buildMDict([{ key: 'a', record: 'b' }], { title: 'Wordy' }), 'w.mdx')]);
    await screen.findByText('Wordy');
    expect(rows()).toEqual(['Free DictionaryOnline', '<img src=x onerror=alert(1)>StarDictRemove', 'WordyMDXRemove']);
    expect((await store.list()).map((r) => r.order)).toEqual([0, 1, 2]);
    expect(screen.getByRole('button', { name: 'Import dictionary' })).toHaveProperty('disabled', false);
  });

  it.each([
    [
      'an incomplete set',
      [file(star.ifo, 'cs.ifo'), file(star.idx, 'cs.idx')],
      'Select a complete StarDict (.ifo + .idx + .dict.dz) or an MDX (.mdx, optional .mdd).',
    ],
    [
      'files that do not read',
      [file(star.ifo, 'cs.ifo'), file(star.idx, 'cs.idx'), file(star.idx, 'cs.dict.dz')],
      'Could not import this dictionary.',
    ],
  ])('explains %s and stores nothing', async (_, files, message) => {
    const store = await renderPage();
    pick(files);
    expect((await screen.findByRole('alert')).textContent).toBe(message);
    expect((await store.list()).map((r) => r.id)).toEqual(['free-dictionary']);
  });

  it('switches a dictionary off and removes another', async () => {
    const store = await renderPage();
    pick([file(buildMDict([{ key: 'a', record: 'b' }], { title: 'Wordy' }), 'w.mdx')]);
    await screen.findByText('Wordy');
    fireEvent.click(screen.getByRole('switch', { name: 'Use Free Dictionary in lookups' }));
    await waitFor(async () => expect((await store.get('free-dictionary'))?.enabled).toBe(false));
    const wordy = document.querySelector('[data-dictionary]:last-child') as HTMLElement;
    fireEvent.click(within(wordy).getByRole('button', { name: 'Remove' }));
    await waitFor(() => expect(rows()).toEqual(['Free DictionaryOnline']));
    expect((screen.getByRole('switch') as HTMLInputElement).checked).toBe(false);
  });

  it('marks a dictionary known only by its hashes as downloading', async () => {
    const store = createDictionaryStore(new IDBFactory());
    await store.put({ id: 'free-dictionary', kind: 'web', name: 'Free Dictionary', enabled: true, order: 0 });
    await store.put({
      id: 'x',
      kind: 'stardict',
      name: 'Far Away',
      enabled: true,
      order: 1,
      blobHashes: { ifo: 'a'.repeat(64) },
    });
    await renderPage(store);
    await screen.findByText('Far Away');
    expect(rows()[1]).toBe('Far AwayStarDict · In cloud — downloading…Remove');
  });
});
