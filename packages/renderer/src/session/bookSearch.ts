// Full-text search over a book's sections, hits outlined on screen as found.

import { cfiFor } from '../cfi';
import type { BookEngine } from '../engine';
import { makeTextWalker, searchNodeFilter } from '../nodeFilters';
import type { OverlayManager } from '../overlays';
import { groupSearchResults, type RawSearchItem } from '../searchResults';
import type { SearchOptions, SearchResultGroup } from '../types';

async function* rawSearch(
  engine: BookEngine,
  overlays: OverlayManager,
  locale: string,
  query: string,
  opts: SearchOptions,
): AsyncGenerator<RawSearchItem> {
  const { book } = engine;
  const current = overlays.newSearch();
  const { searchMatcher } = await import('foliate-js/search.js');
  const matcher = searchMatcher(makeTextWalker(searchNodeFilter) as never, {
    defaultLocale: locale,
    ...(opts.matchCase ? { matchCase: true } : {}),
    ...(opts.matchWholeWords ? { matchWholeWords: true } : {}),
  });
  const only = opts.scope === 'section' ? engine.currentIndex() : null;
  for (let index = 0; index < book.sections.length; index++) {
    if (only !== null && index !== only) continue;
    const doc = await engine.createDocument(index);
    if (!doc) continue;
    const hits = Array.from(matcher(doc, query), ({ range, excerpt }) => ({
      cfi: cfiFor(book, index, range),
      excerpt,
    }));
    if (current())
      overlays.setSearchHits(
        index,
        hits.map((h) => h.cfi),
      );
    if (only !== null) yield* hits;
    else {
      yield { progress: (index + 1) / book.sections.length };
      if (hits.length) yield { label: engine.tocLabelOf(index), subitems: hits };
    }
  }
  yield 'done';
}

/** The handle's `search`: the book's hits for `query`, grouped by section. */
export function bookSearch(engine: BookEngine, overlays: OverlayManager, locale: string) {
  return (query: string, opts: SearchOptions = {}): AsyncGenerator<SearchResultGroup> =>
    groupSearchResults(rawSearch(engine, overlays, locale, String(query ?? ''), opts ?? {}));
}
