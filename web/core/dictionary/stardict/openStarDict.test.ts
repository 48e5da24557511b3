import { deflateRawSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import {
  type StarDictFixtureEntry,
  type StarDictFixtureOptions,
  assembleDictZip,
  buildStarDict,
} from '../fixtures/stardict';
import { type StarDictFiles, openStarDict } from './openStarDict';
import { StarDictError } from './starDictError';

const blob = (bytes: Uint8Array): Blob => new Blob([bytes as Uint8Array<ArrayBuffer>]);

function files(entries: readonly StarDictFixtureEntry[], options: StarDictFixtureOptions = {}): StarDictFiles {
  const built = buildStarDict(entries, { chunkLength: 32, ...options });
  return { ifo: blob(built.ifo), idx: blob(built.idx), dict: blob(built.dict) };
}

/** A blob that records every range read from it. */
function countingBlob(bytes: Uint8Array, reads: Array<[number, number]>): Blob {
  const real = blob(bytes);
  return {
    size: real.size,
    slice(start?: number, end?: number) {
      reads.push([start ?? 0, end ?? real.size]);
      return real.slice(start, end);
    },
  } as Blob;
}

const WORDS: StarDictFixtureEntry[] = [
  { word: 'apple', body: 'a fruit' },
  { word: 'Apple', body: 'a company' },
  { word: 'APPLET', body: 'a small program' },
  { word: 'Éclair', body: 'a pastry' },
  { word: 'über', body: 'over' },
  { word: 'zebra', body: 'a striped animal, described at some length so this body crosses several chunks' },
  { word: 'Ärger', body: 'anger' },
  { word: 'a', body: 'the first letter' },
];

describe('openStarDict', () => {
  it.each<[string, string[]]>([
    // ASCII letters fold both ways; every entry that folds equal is returned in index order.
    ['apple', ['Apple', 'apple']],
    ['APPLE', ['Apple', 'apple']],
    ['applet', ['APPLET']],
    ['a', ['a']],
    // Non-ASCII letters are compared as bytes, not folded.
    ['Éclair', ['Éclair']],
    ['éclair', []],
    ['ärger', []],
    ['Ärger', ['Ärger']],
    ['über', ['über']],
    ['zebra', ['zebra']],
    ['zebr', []],
    ['', []],
  ])('looks up %j', async (query, words) => {
    const dict = await openStarDict(files(WORDS));
    expect((await dict.lookup(query)).map((item) => item.word)).toEqual(words);
  });

  it('returns each body whole, across chunk boundaries, with its type letter', async () => {
    const dict = await openStarDict(files(WORDS, { sametypesequence: 'h' }));
    expect(await dict.lookup('zebra')).toEqual([{ word: 'zebra', type: 'h', body: WORDS[5]?.body }]);
  });

  it('honours 64-bit data offsets', async () => {
    const dict = await openStarDict(files(WORDS, { offsetBits: 64 }));
    expect((await dict.lookup('über'))[0]?.body).toBe('over');
  });

  it.each<[StarDictFixtureOptions, string, string | undefined]>([
    [{ bookname: 'Kleines Wörterbuch', copyright: 'GPL', author: 'Someone' }, 'Kleines Wörterbuch', 'GPL'],
    [{ bookname: 'Tiny', author: 'Someone' }, 'Tiny', 'Someone'],
    [{ bookname: 'Bare' }, 'Bare', undefined],
  ])('names itself from the .ifo (%j)', async (options, name, attribution) => {
    const dict = await openStarDict(files(WORDS, options));
    expect([dict.name, dict.attribution]).toEqual([name, attribution]);
  });

  it('reads only the chunks a lookup needs', async () => {
    const entries = Array.from({ length: 2000 }, (_, i) => ({
      word: `word${i}`,
      body: `definition number ${i} `.repeat(4),
    }));
    const built = buildStarDict(entries, { chunkLength: 4096 });
    const reads: Array<[number, number]> = [];
    const dict = await openStarDict({
      ifo: blob(built.ifo),
      idx: blob(built.idx),
      dict: countingBlob(built.dict, reads),
    });
    reads.length = 0;
    expect((await dict.lookup('word1234'))[0]?.body).toBe('definition number 1234 '.repeat(4));
    const bytesRead = reads.reduce((sum, [start, end]) => sum + end - start, 0);
    expect(reads.length).toBeLessThanOrEqual(2);
    expect(bytesRead).toBeLessThan(built.dict.length / 10);
  });

  it('refuses a lookup in a dictionary of several data types', async () => {
    const dict = await openStarDict(files(WORDS, { sametypesequence: 'tm' }));
    await expect(dict.lookup('apple')).rejects.toThrow('single sametypesequence');
  });
});

describe('openStarDict on hostile files', () => {
  const good = buildStarDict(WORDS, { chunkLength: 32 });
  const withDict = (dict: Uint8Array): StarDictFiles => ({
    ifo: blob(good.ifo),
    idx: blob(good.idx),
    dict: blob(dict),
  });
  const patched = (bytes: Uint8Array, at: number, values: number[]): Uint8Array => {
    const copy = bytes.slice();
    copy.set(values, at);
    return copy;
  };
  const bombChunk = new Uint8Array(deflateRawSync(new Uint8Array(10 * 1024 * 1024)));
  const withIdx = (idx: Uint8Array, ifo = good.ifo): StarDictFiles => ({
    ifo: blob(ifo),
    idx: blob(idx),
    dict: blob(good.dict),
  });
  const entry = (word: Uint8Array, offset: number, size: number): Uint8Array => {
    const out = new Uint8Array(word.length + 9);
    out.set(word);
    new DataView(out.buffer).setUint32(word.length + 1, offset);
    new DataView(out.buffer).setUint32(word.length + 5, size);
    return out;
  };
  const encode = (text: string): Uint8Array => new TextEncoder().encode(text);

  it.each<[string, () => StarDictFiles, string]>([
    ['a dictionary that is not gzip', () => withDict(encode('plain text, not compressed')), 'Not a DictZip file'],
    ['gzip without the extra field', () => withDict(patched(good.dict, 3, [0])), 'Missing FEXTRA flag'],
    ['another extra subfield', () => withDict(patched(good.dict, 12, [0x41, 0x50])), 'Subfield ID should be RA'],
    ['a newer dictzip version', () => withDict(patched(good.dict, 16, [2])), 'Unsupported version'],
    [
      'a file cut inside its chunks',
      () => withDict(good.dict.subarray(0, good.dict.length - 20)),
      'shorter than its chunk table',
    ],
    ['an empty dictionary file', () => withDict(new Uint8Array(0)), 'Not a DictZip file'],
    [
      'an .ifo of another format',
      () => ({ ...withDict(good.dict), ifo: blob(encode('[Dictionary]\nname=x')) }),
      'Not a StarDict .ifo file',
    ],
    [
      'an unknown offset width',
      () => withIdx(good.idx, encode("StarDict's dict ifo file\nidxoffsetbits=48\n")),
      'idxoffsetbits=48 is not supported',
    ],
    ['a 10 MB headword without its end', () => withIdx(new Uint8Array(10 * 1024 * 1024).fill(0x61)), 'Word too big'],
    ['a 256-byte headword', () => withIdx(entry(new Uint8Array(256).fill(0x62), 0, 1)), 'Word too big'],
    ['an index cut inside an entry', () => withIdx(good.idx.subarray(0, good.idx.length - 3)), 'ends inside an entry'],
  ])('fails to open %s with a clear error', async (_, make, message) => {
    const error = await openStarDict(make()).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(StarDictError);
    expect((error as Error).message).toContain(message);
  });

  it.each<[string, () => StarDictFiles, string, string]>([
    ['an entry beyond the data', () => withIdx(entry(encode('far'), 1_000_000, 10)), 'far', 'beyond the end'],
    ['an entry of absurd size', () => withIdx(entry(encode('far'), 0, 0xffffffff)), 'far', 'implausible size'],
    [
      'a chunk that inflates past its length (a zip bomb)',
      () => withDict(assembleDictZip(32, [bombChunk])),
      'apple',
      'expands beyond its declared size',
    ],
    [
      'a chunk of garbage',
      () => withDict(assembleDictZip(32, [encode('garbage')])),
      'apple',
      'not valid compressed data',
    ],
  ])('fails a lookup on %s with a clear error', async (_, make, word, message) => {
    const dict = await openStarDict(make());
    const error = await dict.lookup(word).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(StarDictError);
    expect((error as Error).message).toContain(message);
  });
});
