import { describe, expect, it } from 'vitest';
import { MAX_LOCATION_LENGTH, parseReaderParams, startLocation } from './readerParams';

const HASH = 'ab'.repeat(32);
const CFI = 'epubcfi(/6/4!/4/2/1:0)';

describe('parseReaderParams', () => {
  it.each<[string, ReturnType<typeof parseReaderParams>]>([
    ['', { book: null }],
    ['?book=', { book: null }],
    [`?book=${HASH}`, { book: HASH }],
    [`?book=${HASH}&loc=${encodeURIComponent(CFI)}`, { book: HASH, loc: CFI }],
    [`?book=${HASH}&frac=0.25`, { book: HASH, frac: 0.25 }],
    [`?book=${HASH}&frac=7`, { book: HASH, frac: 1 }],
    [`?book=${HASH}&frac=-0.5`, { book: HASH, frac: 0 }],
    // Not finite numbers are ignored, and an empty value is not zero.
    [`?book=${HASH}&frac=`, { book: HASH }],
    [`?book=${HASH}&frac=abc`, { book: HASH }],
    [`?book=${HASH}&frac=Infinity`, { book: HASH }],
    [`?book=${HASH}&loc=${'x'.repeat(MAX_LOCATION_LENGTH + 1)}`, { book: HASH }],
  ])('%s', (search, expected) => {
    expect(parseReaderParams(new URLSearchParams(search))).toEqual(expected);
  });
});

describe('startLocation', () => {
  const saved = 'epubcfi(/6/8!/4/2)';
  it.each<[string, Parameters<typeof startLocation>[0], string | undefined, ReturnType<typeof startLocation>]>([
    [
      'a fraction wins over the address and the saved location',
      { book: HASH, loc: CFI, frac: 0.5 },
      saved,
      { fraction: 0.5 },
    ],
    ['a fraction of 0 still counts', { book: HASH, frac: 0 }, saved, { fraction: 0 }],
    ['the address location wins over the saved one', { book: HASH, loc: CFI }, saved, CFI],
    ['the saved location', { book: HASH }, saved, saved],
    ['the start without any', { book: HASH }, undefined, undefined],
    ['an empty saved location is none', { book: HASH }, '', undefined],
  ])('%s', (_, params, savedLocation, expected) => {
    expect(startLocation(params, savedLocation)).toEqual(expected);
  });
});
