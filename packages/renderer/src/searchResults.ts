// Turns the renderer's search stream into result groups: hits that arrive
// grouped by section keep the section's label; loose hits (a one-section
// search) are gathered into one unlabelled group at the end.

import type { SearchExcerpt, SearchResultGroup } from './types';

export interface RawHit {
  cfi: string;
  excerpt: SearchExcerpt;
}

export type RawSearchItem = 'done' | { progress: number } | { label?: string; subitems: RawHit[] } | RawHit;

const MAX_HITS = 10_000;

export async function* groupSearchResults(raw: AsyncIterable<RawSearchItem>): AsyncGenerator<SearchResultGroup> {
  const loose: RawHit[] = [];
  let count = 0;
  for await (const item of raw) {
    if (item === 'done') break;
    if ('subitems' in item) {
      const items = item.subitems.slice(0, Math.max(0, MAX_HITS - count));
      count += items.length;
      if (items.length) yield { label: item.label ?? '', items };
    } else if ('cfi' in item) {
      if (count++ < MAX_HITS) loose.push(item);
    }
  }
  if (loose.length) yield { label: '', items: loose };
}
