import { describe, expect, it } from 'vitest';
import type { RendererBook } from './bookTypes';
import { placePagesInSpreads } from './pageSpreads';
import { flowOf, readItemRendition, type BookRendition } from './spineRendition';

describe('readItemRendition', () => {
  const FIXED_BOOK: BookRendition = { layout: 'pre-paginated', flow: 'scrolled-doc', spread: 'landscape' };

  it.each<[string, string[] | undefined, BookRendition, Record<string, unknown>]>([
    ['a plain item of a silent book', undefined, {}, { layout: 'reflowable', flow: 'auto', spread: 'auto' }],
    [
      'a plain item of a fixed book',
      [],
      FIXED_BOOK,
      { layout: 'pre-paginated', flow: 'scrolled-doc', spread: 'landscape' },
    ],
    [
      'a fixed page in a reflowable book',
      ['rendition:layout-pre-paginated'],
      { layout: 'reflowable' },
      { layout: 'pre-paginated' },
    ],
    ['a reflowing page in a fixed book', ['rendition:layout-reflowable'], FIXED_BOOK, { layout: 'reflowable' }],
    [
      'every kind of override at once',
      ['rendition:flow-paginated', 'rendition:spread-none', 'page-spread-right'],
      FIXED_BOOK,
      { layout: 'pre-paginated', flow: 'paginated', spread: 'none', ownSpread: 'none', pageSpread: 'right' },
    ],
    [
      'the first of two flows',
      ['rendition:flow-scrolled-continuous', 'rendition:flow-paginated'],
      {},
      { flow: 'scrolled-continuous' },
    ],
    [
      'an unknown value, which counts as absent',
      ['rendition:layout-sideways', 'rendition:flow-'],
      FIXED_BOOK,
      { layout: 'pre-paginated', flow: 'scrolled-doc' },
    ],
    [
      'a book value out of the vocabulary',
      undefined,
      { layout: 'fixed', flow: 42, spread: ['both'] },
      { layout: 'reflowable', flow: 'auto', spread: 'auto' },
    ],
    ['the unprefixed centre', ['page-spread-center'], {}, { pageSpread: 'center' }],
    ['the prefixed sides', ['rendition:page-spread-left'], {}, { pageSpread: 'left' }],
    ['centring across the spread', ['rendition:align-x-center'], {}, { alignXCenter: true }],
    [
      'values padded with spaces',
      [' rendition:layout-pre-paginated '],
      { flow: ' paginated ' },
      { layout: 'pre-paginated', flow: 'paginated' },
    ],
    [
      'entries that are not text',
      [7, null, 'rendition:spread-both'] as unknown as string[],
      {},
      { spread: 'both', ownSpread: 'both' },
    ],
  ])('reads %s', (_, properties, book, expected) => {
    expect(readItemRendition(properties, book)).toMatchObject(expected);
  });

  it('leaves out the side and own spread of an item that names none', () => {
    const r = readItemRendition([], { spread: 'none' });
    expect(r).not.toHaveProperty('pageSpread');
    expect(r).not.toHaveProperty('ownSpread');
  });
});

describe('flowOf', () => {
  it.each([
    ['paginated', 'paginated'],
    ['scrolled-continuous', 'scrolled'],
    ['scrolled-doc', 'scrolled'],
    ['auto', null],
    ['scrolled', null],
    [undefined, null],
  ])('%s asks for %s', (flow, expected) => {
    expect(flowOf(flow)).toBe(expected);
  });
});

describe('placePagesInSpreads', () => {
  /** A book of pages p0, p1… whose itemrefs carry `properties`, as the book reader hands it over. */
  const bookOf = (rendition: RendererBook['rendition'], properties: string[][], sides: (string | undefined)[] = []) => {
    const spine = properties.map((props, i) => ({ idref: `i${i}`, properties: props }));
    const book = {
      sections: properties.map((_, i) => ({ id: `p${i}.xhtml`, load: () => '', size: 1, pageSpread: sides[i] })),
      rendition,
      resolveHref: () => null,
      resources: { spine, getItemByID: (id: string) => ({ href: `p${id.slice(1)}.xhtml` }) },
    };
    placePagesInSpreads(book);
    return { spread: book.rendition?.spread, sides: book.sections.map((s) => s.pageSpread ?? '-') };
  };
  const FIXED = (spread: string) => ({ layout: 'pre-paginated', spread });

  it.each<
    [string, RendererBook['rendition'], string[][], (string | undefined)[], { spread?: string; sides: string[] }]
  >([
    [
      'keeps the sides the book reader placed',
      FIXED('auto'),
      [[], [], []],
      ['right', undefined, 'left'],
      { spread: 'auto', sides: ['right', '-', 'left'] },
    ],
    [
      'centres a page of its own spread none',
      FIXED('both'),
      [[], ['rendition:spread-none'], []],
      [],
      { spread: 'both', sides: ['-', 'center', '-'] },
    ],
    [
      'centres a reflowing page among fixed ones',
      FIXED('auto'),
      [[], ['rendition:layout-reflowable']],
      [],
      { spread: 'auto', sides: ['-', 'center'] },
    ],
    [
      'centres the unprefixed centre and align-x-center',
      FIXED('auto'),
      [['page-spread-center'], ['rendition:align-x-center']],
      [],
      { spread: 'auto', sides: ['center', 'center'] },
    ],
    [
      'spreads only the pages that ask in a book of spread none',
      FIXED('none'),
      [[], ['rendition:spread-both', 'page-spread-left'], ['rendition:spread-both'], []],
      [],
      { spread: 'both', sides: ['center', 'left', '-', 'center'] },
    ],
    [
      'leaves a book-wide spread none to the reader',
      FIXED('none'),
      [[], []],
      [],
      { spread: 'none', sides: ['-', '-'] },
    ],
    ['leaves reflowable books alone', { spread: 'auto' }, [[], []], [], { spread: 'auto', sides: ['-', '-'] }],
  ])('%s', (_, rendition, properties, sides, expected) => {
    expect(bookOf(rendition, properties, sides)).toEqual(expected);
  });
});
