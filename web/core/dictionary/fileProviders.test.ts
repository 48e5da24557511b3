import { describe, expect, it } from 'vitest';
import { createFileProvider } from './fileProviders';
import { buildMDict } from './fixtures/mdict';
import { buildStarDict } from './fixtures/stardict';

const blob = (bytes: Uint8Array): Blob => new Blob([bytes as Uint8Array<ArrayBuffer>]);

function starRecord(type: string, author?: string) {
  const built = buildStarDict([{ word: 'Dog', body: '<b>pes</b>' }], {
    sametypesequence: type,
    ...(author ? { author } : {}),
  });
  return {
    id: 's',
    kind: 'stardict' as const,
    name: 'S',
    enabled: true,
    order: 1,
    files: { ifo: blob(built.ifo), idx: blob(built.idx), dict: blob(built.dict) },
  };
}

describe('createFileProvider', () => {
  it.each([
    ['h', undefined, { word: 'Dog', html: '<b>pes</b>' }],
    ['m', 'Jan Novák', { word: 'Dog', text: '<b>pes</b>', attribution: { name: 'Jan Novák' } }],
  ])('turns StarDict type %s into an entry', async (type, author, expected) => {
    expect(await createFileProvider(starRecord(type, author))?.lookup('dog')).toEqual([expected]);
  });

  it('turns MDict records into rich entries credited to the title', async () => {
    const mdx = blob(buildMDict([{ key: 'kočka', record: '<i>cat</i>' }], { title: 'Zvířata' }));
    const provider = createFileProvider({ id: 'm', kind: 'mdict', name: 'M', enabled: true, order: 1, mdict: { mdx } });
    expect(await provider?.lookup('Kočka')).toEqual([
      { word: 'kočka', html: '<i>cat</i>', attribution: { name: 'Zvířata' } },
    ]);
  });

  it('has no provider for a record without files or of another kind', () => {
    expect(createFileProvider({ id: 'x', kind: 'stardict', name: 'X', enabled: true, order: 1 })).toBeUndefined();
    expect(createFileProvider({ id: 'w', kind: 'web', name: 'W', enabled: true, order: 0 })).toBeUndefined();
  });
});
