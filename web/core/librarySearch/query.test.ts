import { describe, expect, it } from 'vitest';
import { chunkMatchesPhrases, ftsSnippet, parseFtsQuery, snippetNeedle } from './query';

describe('parseFtsQuery', () => {
  it.each([
    ['"red fox" den', ['den'], ['red fox']],
    ['" "', [], []],
    ['""', [], []],
    ['   ', [], []],
    ['a "b', ['a', 'b'], []],
    ['"  two words " and "more" "', ['and'], ['two words', 'more']],
    ['tab\tand\nline', ['tab', 'and', 'line'], []],
  ])('%j gives terms %j and phrases %j', (text, terms, phrases) => {
    expect(parseFtsQuery(text)).toEqual({ terms, phrases });
  });
});

describe('chunkMatchesPhrases', () => {
  it.each([
    ['The Red Fox ran', ['red fox'], true],
    ['a red  fox', ['red fox'], false],
    ['red fox by the den', ['red fox', 'DEN'], true],
    ['red fox', ['red fox', 'den'], false],
    ['anything', [], true],
  ])('%j with %j is %s', (text, phrases, expected) => {
    expect(chunkMatchesPhrases(text, phrases)).toBe(expected);
  });
});

describe('snippetNeedle', () => {
  it.each([
    [{ terms: ['longest'], phrases: ['first phrase', 'second'] }, 'first phrase'],
    [{ terms: ['ab', '!!!!', 'cd', 'é1'], phrases: [] }, 'ab'],
    [{ terms: ['x', '…!?', 'y'], phrases: [] }, 'x'],
    [{ terms: ['!', '?!'], phrases: [] }, '?!'],
    [{ terms: [], phrases: [] }, ''],
  ])('of %j is %j', (query, expected) => {
    expect(snippetNeedle(query)).toBe(expected);
  });
});

describe('ftsSnippet', () => {
  const long = `${'a'.repeat(100)} Needle ${'b'.repeat(100)}`;

  it.each([
    [
      'a match near the start, cut only after',
      'the Needle is here',
      'needle',
      4,
      { pre: 'the ', match: 'Needle', post: ' is …' },
    ],
    [
      'the radius either side',
      long,
      'NEEDLE',
      60,
      { pre: `…${'a'.repeat(59)} `, match: 'Needle', post: ` ${'b'.repeat(59)}…` },
    ],
    ['the whole text when it fits', 'x needle y', 'needle', 60, { pre: 'x ', match: 'needle', post: ' y' }],
    // The cut would fall between the halves of 𝒜: it moves one unit inward.
    ['a boundary inside a surrogate pair before', '𝒜needle', 'needle', 1, { pre: '…', match: 'needle', post: '' }],
    ['a boundary inside a surrogate pair after', 'needle𝒜z', 'needle', 1, { pre: '', match: 'needle', post: '…' }],
    // Lower-casing İ gives two code units: offsets hold only in the lower-cased text.
    ['text whose length lower-casing changes', 'İİ needle', 'NEEDLE', 60, { pre: 'i̇i̇ ', match: 'needle', post: '' }],
  ])('keeps %s', (_label, text, needle, radius, expected) => {
    expect(ftsSnippet(text, needle, radius)).toEqual(expected);
  });

  it.each([
    ['no occurrence', 'nothing here', 'needle'],
    ['an empty needle', 'text', ''],
  ])('gives nothing for %s', (_label, text, needle) => {
    expect(ftsSnippet(text, needle)).toBeNull();
  });
});
