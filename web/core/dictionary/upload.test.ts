import { describe, expect, it } from 'vitest';
import { buildMDict } from './fixtures/mdict';
import { buildStarDict } from './fixtures/stardict';
import { DictionaryImportError, isMDictUpload, parseMDictUpload, parseStarDictUpload } from './upload';

const file = (bytes: Uint8Array | string, name: string): File =>
  new File([typeof bytes === 'string' ? bytes : (bytes as Uint8Array<ArrayBuffer>)], name);

const star = buildStarDict([{ word: 'a', body: 'b' }], { bookname: '  Czech Words ' });

describe('parseStarDictUpload', () => {
  it('takes the first file of each role, whatever the case of its name', async () => {
    const files = [
      file(star.idx, 'words.IDX'),
      file(star.ifo, 'Words.ifo'),
      file(star.dict, 'words.dict.DZ'),
      file(star.dict, 'other.dict.dz'),
      file('', 'words.syn'),
    ];
    const upload = await parseStarDictUpload(files);
    expect(upload.name).toBe('Czech Words');
    expect([upload.files.ifo, upload.files.idx, upload.files.dict, upload.files.syn]).toEqual([
      files[1],
      files[0],
      files[2],
      files[4],
    ]);
  });

  it('names a dictionary without a bookname after its .ifo file', async () => {
    const ifo = file("StarDict's dict ifo file\nversion=2.4.2\n", 'Slovnik.ifo');
    const upload = await parseStarDictUpload([ifo, file(star.idx, 'a.idx'), file(star.dict, 'a.dict.dz')]);
    expect(upload.name).toBe('Slovnik');
  });

  it.each([
    ['without its .dict.dz', ['a.ifo', 'a.idx', 'a.dict']],
    ['without its .idx', ['a.ifo', 'a.dict.dz']],
    ['without its .ifo', ['a.idx', 'a.dict.dz', 'a.syn']],
  ])('refuses a set %s as incomplete', async (_, names) => {
    const error = await parseStarDictUpload(names.map((name) => file('', name))).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(DictionaryImportError);
    expect((error as DictionaryImportError).code).toBe('incomplete');
  });
});

describe('parseMDictUpload', () => {
  it('is chosen when any file is an .mdx', () => {
    expect(isMDictUpload([file('', 'a.ifo'), file('', 'B.MDX')])).toBe(true);
    expect(isMDictUpload([file('', 'a.mdd')])).toBe(false);
  });

  it.each([
    [' Longman ', 'Longman'],
    ['', 'Oxford Advanced'],
  ])('names the dictionary from its title %j, else its file name', async (title, name) => {
    const mdx = file(buildMDict([{ key: 'a', record: 'b' }], { title }), 'Oxford Advanced.mdx');
    const mdd = file('', 'Oxford Advanced.mdd');
    expect(await parseMDictUpload([mdd, mdx])).toEqual({ kind: 'mdict', name, mdict: { mdx, mdd } });
  });

  it('refuses a set without its .mdx as incomplete', async () => {
    await expect(parseMDictUpload([file('', 'a.mdd')])).rejects.toMatchObject({ code: 'incomplete' });
  });
});
