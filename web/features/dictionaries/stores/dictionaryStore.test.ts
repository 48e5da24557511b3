import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { buildMDict } from '../../../core/dictionary/fixtures/mdict';
import { buildStarDict } from '../../../core/dictionary/fixtures/stardict';
import { importDictionary } from '../controllers/importDictionary';
import { createDictionaryStore, loadCatalog } from './dictionaryStore';

const file = (bytes: Uint8Array, name: string): File => new File([bytes as Uint8Array<ArrayBuffer>], name);
const star = buildStarDict([{ word: 'ahoj', body: 'hello' }], { bookname: 'Czech' });
const starFiles = (): File[] => [file(star.ifo, 'cs.ifo'), file(star.idx, 'cs.idx'), file(star.dict, 'cs.dict.dz')];

describe('the dictionary catalogue', () => {
  it('seeds an empty catalogue with the online dictionary once', async () => {
    const store = createDictionaryStore(new IDBFactory());
    const seeded = [{ id: 'free-dictionary', kind: 'web', name: 'Free Dictionary', enabled: true, order: 0 }];
    expect(await loadCatalog(store)).toEqual(seeded);
    await store.put({ ...seeded[0], enabled: false } as never);
    expect((await loadCatalog(store)).map((r) => r.enabled)).toEqual([false]);
  });

  it('imports StarDict and MDict sets last, with their files, and they open again from storage', async () => {
    const store = createDictionaryStore(new IDBFactory());
    await loadCatalog(store);
    const stages: string[] = [];
    let n = 0;
    const ids = () => `id-${++n}`;
    await importDictionary(store, starFiles(), { onStage: (stage) => stages.push(stage), randomUUID: ids });
    const mdx = file(buildMDict([{ key: 'word', record: 'text' }], { title: 'Wordy' }), 'w.mdx');
    await importDictionary(store, [mdx], { randomUUID: ids });
    expect(stages).toEqual(['checking', 'opening', 'storing']);

    const list = await store.list();
    expect(list.map((r) => [r.id, r.kind, r.name, r.order, r.enabled])).toEqual([
      ['free-dictionary', 'web', 'Free Dictionary', 0, true],
      ['id-1', 'stardict', 'Czech', 1, true],
      ['id-2', 'mdict', 'Wordy', 2, true],
    ]);
    const stored = list[1]?.files;
    expect(stored && new Uint8Array(await stored.dict.arrayBuffer())).toEqual(star.dict);
  });

  it.each([
    ['an incomplete StarDict set', () => starFiles().slice(0, 2), 'needs its .ifo, .idx and .dict.dz'],
    [
      'a StarDict set whose data is not dictzip',
      () => [...starFiles().slice(0, 2), file(star.idx, 'cs.dict.dz')],
      'Not a DictZip file',
    ],
    ['an MDict file that is not one', () => [file(star.ifo, 'x.mdx')], 'MDict header'],
  ])('stores nothing for %s', async (_, files, message) => {
    const store = createDictionaryStore(new IDBFactory());
    await loadCatalog(store);
    await expect(importDictionary(store, files())).rejects.toThrow(message);
    expect((await store.list()).map((r) => r.id)).toEqual(['free-dictionary']);
  });
});
