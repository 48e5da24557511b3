import { describe, expect, it } from 'vitest';
import { type HOME_SHELVES, matchesLanguages, moveShelf, type ShelfId, visibleShelves } from './homeShelves';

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

describe('moveShelf', () => {
  const ALL: ShelfId[] = ['books', 'comics', 'audiobooks', 'podcasts', 'radio', 'news'];
  const onlyBooksAndPodcasts = (shelf: (typeof HOME_SHELVES)[number]) =>
    shelf.id === 'books' || shelf.id === 'podcasts';
  it.each<
    [string, string[], ShelfId, -1 | 1, ((shelf: (typeof HOME_SHELVES)[number]) => boolean) | undefined, ShelfId[]]
  >([
    [
      'up from the table order, naming every shelf',
      [],
      'comics',
      -1,
      undefined,
      ['comics', 'books', 'audiobooks', 'podcasts', 'radio', 'news'],
    ],
    [
      'down within a saved order',
      ['news', 'books'],
      'news',
      1,
      undefined,
      ['books', 'news', 'comics', 'audiobooks', 'podcasts', 'radio'],
    ],
    ['not past the top', [], 'books', -1, undefined, ALL],
    ['not past the bottom', [], 'news', 1, undefined, ALL],
    [
      'over unlisted shelves to the listed neighbour',
      [],
      'podcasts',
      -1,
      onlyBooksAndPodcasts,
      ['podcasts', 'books', 'comics', 'audiobooks', 'radio', 'news'],
    ],
    [
      'down over unlisted shelves',
      [],
      'books',
      1,
      onlyBooksAndPodcasts,
      ['comics', 'audiobooks', 'podcasts', 'books', 'radio', 'news'],
    ],
    [
      'nowhere for a shelf that is not listed',
      ['radio'],
      'news',
      -1,
      onlyBooksAndPodcasts,
      ['radio', 'books', 'comics', 'audiobooks', 'podcasts', 'news'],
    ],
    [
      'past a stale name in a stored order',
      ['gone', 'radio'],
      'radio',
      1,
      undefined,
      ['books', 'radio', 'comics', 'audiobooks', 'podcasts', 'news'],
    ],
  ])('moves %s', (_case, order, id, step, listed, expected) => {
    expect(moveShelf(order, id, step, listed)).toEqual(expected);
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
