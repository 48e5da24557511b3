import { describe, expect, it } from 'vitest';
import { normalizeBookMetadata, normalizeToc } from './metadata';

describe('normalizeBookMetadata', () => {
  it.each([
    ['a language map title', { title: { fr: 'Le Titre', en: 'The Title' } }, { title: 'Le Titre', author: '' }],
    [
      'authors as strings and records',
      { author: ['A', { name: { en: 'B' }, sortAs: 'b' }, { name: 'C' }] },
      { title: '', author: 'A, B, C' },
    ],
    [
      'first author sort form',
      {
        author: [
          { name: 'Ada', sortAs: 'Writer, Ada' },
          { name: 'Bo', sortAs: 'x' },
        ],
      },
      { authorSort: 'Writer, Ada' },
    ],
    ['first language', { language: ['ja', 'en'] }, { language: 'ja' }],
    [
      'contributors joined',
      { translator: ['T1', { name: 'T2' }], narrator: { name: 'N' }, publisher: { name: 'P' } },
      { translator: 'T1, T2', narrator: 'N', publisher: 'P' },
    ],
    ['subjects as names', { subject: ['a', { name: 'b' }, { code: 'x' }, ''] }, { subjects: ['a', 'b'] }],
    [
      'series from a list',
      { belongsTo: { series: [{ name: 'S', position: '2.5' }] } },
      { seriesName: 'S', seriesIndex: 2.5 },
    ],
    ['series index only when finite', { belongsTo: { series: { name: 'S', position: NaN } } }, { seriesName: 'S' }],
  ])('%s', (_label, raw, expected) => {
    expect(normalizeBookMetadata(raw)).toMatchObject(expected);
  });

  it.each([
    [
      'alternative identifiers searched first',
      { identifier: 'urn:isbn:111', altIdentifier: ['urn:uuid:x', 'URN:ISBN:222'] },
      'URN:ISBN:222',
    ],
    [
      'a record whose scheme names ISBN',
      { identifier: 'x', altIdentifier: [{ scheme: 'ISBN-13', value: '333' }] },
      'urn:isbn:333',
    ],
    ['the main identifier last', { identifier: 'urn:isbn:444', altIdentifier: ['doi:1'] }, 'urn:isbn:444'],
    ['no ISBN anywhere', { identifier: 'urn:uuid:1', altIdentifier: [{ scheme: 'uuid', value: '1' }] }, undefined],
  ])('identifier: %s', (_label, raw, expected) => {
    expect(normalizeBookMetadata(raw).identifier).toBe(expected);
  });

  it('leaves empty optional fields out and survives hostile input', () => {
    expect(normalizeBookMetadata({ subtitle: '  ', subject: [], description: '', title: 42 })).toEqual({
      title: '',
      author: '',
    });
    expect(normalizeBookMetadata(null)).toEqual({ title: '', author: '' });
  });
});

describe('normalizeToc', () => {
  it('fills missing labels and hrefs and drops empty children', () => {
    expect(
      normalizeToc([
        { label: ' One ', href: 'a.html', subitems: [] },
        { subitems: [{ label: { en: 'Sub' } }] },
        'junk',
      ]),
    ).toEqual([
      { label: 'One', href: 'a.html' },
      { label: '', href: '', subitems: [{ label: 'Sub', href: '' }] },
    ]);
  });

  it('caps depth', () => {
    let deep: unknown = [];
    for (let i = 0; i < 40; i++) deep = [{ label: String(i), subitems: deep }];
    let depth = 0;
    for (let items = normalizeToc(deep); items.length; items = items[0]?.subitems ?? []) depth++;
    expect(depth).toBeLessThanOrEqual(17);
  });
});
