import { describe, expect, it, vi } from 'vitest';
import { BookEngine, type RendererElement } from './engine';
import { NavigationError } from './errors';
import type { RendererBook, ResolvedTarget } from './bookTypes';
import type { BookLocation } from './types';

const unreadable = new Error('entry unreadable');

/** A three-section book whose resolvers answer as `overrides` say. */
function bookWith(overrides: Partial<RendererBook> = {}): RendererBook {
  return {
    sections: [0, 1, 2].map((id) => ({ id, size: 100, load: () => '' })),
    resolveHref: (href) => (href === 'chapter2.xhtml' ? { index: 1 } : null),
    ...overrides,
  };
}

/** An engine whose renderer only records where it was sent. */
function engineFor(book: RendererBook) {
  const engine = new BookEngine(book);
  const goTo = vi.fn(async (_target: ResolvedTarget | Promise<ResolvedTarget>) => undefined);
  engine.renderer = { goTo } as unknown as RendererElement;
  return { engine, goTo };
}

describe('navigation', () => {
  it.each<[string, BookLocation, Partial<RendererBook>, number]>([
    ['a section index', 2, {}, 2],
    ['an href the book has', 'chapter2.xhtml', {}, 1],
    ['a fraction', { fraction: 0.5 }, {}, 1],
    ['a CFI', 'epubcfi(/6/4!/4/2/1:0)', { resolveCFI: () => ({ index: 1, anchor: () => ({}) as Range }) }, 1],
  ])('goes to %s', async (_name, target, overrides, index) => {
    const { engine, goTo } = engineFor(bookWith(overrides));
    expect(await engine.goTo(target)).toMatchObject({ index });
    expect(goTo).toHaveBeenCalledWith(expect.objectContaining({ index }));
  });

  it.each<[string, BookLocation, Partial<RendererBook>]>([
    ['an index past the last section', 3, {}],
    ['a negative index', -1, {}],
    ['a fractional index', 1.5, {}],
    ['an href the book does not have', 'missing.xhtml', {}],
    [
      'a CFI outside the spine',
      'epubcfi(/6/40!/4)',
      { resolveCFI: () => ({ index: -1, anchor: () => ({}) as Range }) },
    ],
  ])('reports %s as not found and stays', async (_name, target, overrides) => {
    const { engine, goTo } = engineFor(bookWith(overrides));
    expect(await engine.goTo(target)).toBeNull();
    expect(goTo).not.toHaveBeenCalled();
  });

  it.each<[string, BookLocation, Partial<RendererBook>]>([
    ['an href whose resolver rejects', 'chapter2.xhtml', { resolveHref: () => Promise.reject(unreadable) }],
    [
      'an href whose resolver throws',
      'chapter2.xhtml',
      {
        resolveHref: () => {
          throw unreadable;
        },
      },
    ],
    [
      'a CFI whose resolver throws',
      'epubcfi(/6/4!/4/2/1:0)',
      {
        resolveCFI: () => {
          throw unreadable;
        },
      },
    ],
  ])('fails on %s with a navigation error keeping the cause', async (_name, target, overrides) => {
    const { engine, goTo } = engineFor(bookWith(overrides));
    const failure = engine.goTo(target);
    await expect(failure).rejects.toBeInstanceOf(NavigationError);
    await expect(failure).rejects.toMatchObject({ name: 'NavigationError', target, cause: unreadable });
    expect(goTo).not.toHaveBeenCalled();
  });

  it('still runs the navigations after one that failed', async () => {
    const { engine, goTo } = engineFor(bookWith({ resolveHref: () => Promise.reject(unreadable) }));
    await expect(engine.goTo('chapter2.xhtml')).rejects.toBeInstanceOf(NavigationError);
    expect(await engine.goTo(2)).toMatchObject({ index: 2 });
    expect(goTo).toHaveBeenCalledTimes(1);
  });
});

describe('text start', () => {
  it('falls back to the first linear section when the landmark cannot be resolved, and says why', async () => {
    const book = bookWith({
      landmarks: [{ type: ['bodymatter'], href: 'chapter2.xhtml' }],
      resolveHref: () => Promise.reject(unreadable),
    });
    book.sections[0]!.linear = 'no';
    const { engine, goTo } = engineFor(book);
    const reported: NavigationError[] = [];
    await engine.goToTextStart((error) => reported.push(error));
    expect(reported).toEqual([expect.objectContaining({ target: 'chapter2.xhtml', cause: unreadable })]);
    expect(goTo).toHaveBeenCalledExactlyOnceWith({ index: 1 });
  });
});
