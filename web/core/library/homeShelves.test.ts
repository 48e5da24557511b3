import { describe, expect, it } from 'vitest';
import { matchesLanguages, visibleShelves } from './homeShelves';

describe('visibleShelves', () => {
  const allOn = () => true;
  it.each([
    [
      'table order by default',
      { hiddenBlocks: [], blockOrder: [] },
      allOn,
      ['books', 'comics', 'audiobooks', 'podcasts', 'radio', 'news'],
    ],
    [
      'listed ones first, the rest in table order',
      { hiddenBlocks: [], blockOrder: ['news', 'gone', 'comics'] },
      allOn,
      ['news', 'comics', 'books', 'audiobooks', 'podcasts', 'radio'],
    ],
    [
      'hidden ones left out',
      { hiddenBlocks: ['books', 'radio'], blockOrder: [] },
      allOn,
      ['comics', 'audiobooks', 'podcasts', 'news'],
    ],
    [
      'radio kept while either of its modules is on',
      { hiddenBlocks: [], blockOrder: [] },
      (m: string) => m === 'reading' || m === 'podcasts',
      ['books', 'podcasts', 'radio'],
    ],
  ])('gives %s', (_case, home, isOn, ids) => {
    expect(visibleShelves(home, isOn).map((shelf) => shelf.id)).toEqual(ids);
  });
});

describe('matchesLanguages', () => {
  it.each([
    ['zh-Hant', ['zh'], true],
    ['pt_BR', ['PT'], true],
    ['en', ['zh', 'ja'], false],
    [undefined, ['zh'], true],
    ['  ', ['zh'], true],
    ['fr', [], true],
  ] as const)('%s against %j is %s', (language, selected, expected) => {
    expect(matchesLanguages(language, selected)).toBe(expected);
  });
});
