import { describe, expect, it } from 'vitest';
import {
  type DictionaryRecord,
  isAwaitingFiles,
  nextDictionaryOrder,
  orderedEnabled,
  resolveDictionaryRecord,
  sortDictionaries,
} from './catalog';

const HASH = 'ab'.repeat(32);
const record = (fields: Partial<DictionaryRecord>): DictionaryRecord => ({
  id: 'x',
  kind: 'stardict',
  name: 'X',
  enabled: true,
  order: 0,
  ...fields,
});

describe('resolveDictionaryRecord', () => {
  const blob = new Blob(['x']);
  it.each<[string, unknown, Partial<DictionaryRecord> | undefined]>([
    ['a record without an id', { kind: 'web', name: 'W' }, undefined],
    ['an unknown kind', { id: 'a', kind: 'epwing' }, undefined],
    ['not an object', 'free-dictionary', undefined],
    [
      'defaults and unknown fields',
      { id: 'a', kind: 'slob', extra: 1, order: Number.NaN, enabled: 'yes' },
      { id: 'a', kind: 'slob', name: '', enabled: true, order: 0 },
    ],
    [
      'a complete StarDict set and a partial MDict one',
      {
        id: 'a',
        kind: 'stardict',
        name: 'S',
        enabled: false,
        order: 3,
        files: { ifo: blob, idx: blob, dict: blob },
        mdict: { mdd: blob },
      },
      { id: 'a', kind: 'stardict', name: 'S', enabled: false, order: 3, files: { ifo: blob, idx: blob, dict: blob } },
    ],
    [
      'a StarDict set missing its data file',
      { id: 'a', kind: 'stardict', name: 'S', files: { ifo: blob, idx: blob, syn: blob } },
      { id: 'a', kind: 'stardict', name: 'S', enabled: true, order: 0 },
    ],
    [
      'hashes: only known roles with lower-case SHA-256 values',
      {
        id: 'a',
        kind: 'mdict',
        name: 'M',
        lang: 'de',
        blobHashes: { mdx: HASH, mdd: 'nope', evil: HASH, ifo: HASH.toUpperCase() },
      },
      { id: 'a', kind: 'mdict', name: 'M', enabled: true, order: 0, lang: 'de', blobHashes: { mdx: HASH } },
    ],
  ])('%s', (_, input, expected) => {
    expect(resolveDictionaryRecord(input)).toEqual(expected);
  });
});

describe('catalogue order', () => {
  const list = [
    record({ id: 'c', name: 'Zeta', order: 1 }),
    record({ id: 'b', name: 'alpha', order: 1 }),
    record({ id: 'a', name: 'Online', kind: 'web', order: 0 }),
    record({ id: 'd', name: 'Beta', order: 1, enabled: false }),
  ];

  it('sorts by position, then by name', () => {
    expect(sortDictionaries(list).map((r) => r.id)).toEqual(['a', 'b', 'd', 'c']);
    expect(orderedEnabled(list).map((r) => r.id)).toEqual(['a', 'b', 'c']);
  });

  it('puts an import one above the highest position', () => {
    expect(nextDictionaryOrder([])).toBe(0);
    expect(nextDictionaryOrder(list)).toBe(2);
  });

  it('tells a dictionary known only by its hashes', () => {
    expect(isAwaitingFiles(record({ blobHashes: { ifo: HASH } }))).toBe(true);
    expect(
      isAwaitingFiles(
        record({ blobHashes: { ifo: HASH }, files: { ifo: new Blob(), idx: new Blob(), dict: new Blob() } }),
      ),
    ).toBe(false);
    expect(isAwaitingFiles(record({}))).toBe(false);
  });
});
