// EPUB CFIs computed and resolved around the bridges' injected elements.

import * as CFI from 'foliate-js/epubcfi.js';
import { FILTER_ACCEPT, FILTER_REJECT, FILTER_SKIP, cfiNodeFilter } from './nodeFilters';
import type { RendererBook } from './bookTypes';

export const isCfi = (x: unknown): x is string => typeof x === 'string' && CFI.isCFI.test(x);

/** The CFI of a range (or of the section start) in section `index`. */
export function cfiFor(book: RendererBook, index: number, range?: Range | null): string {
  const base = book.sections[index]?.cfi ?? CFI.fake.fromIndex(index);
  if (!range) return base;
  return CFI.joinIndir(base, CFI.fromRange(range, cfiNodeFilter));
}

export interface ResolvedCfi {
  index: number;
  anchor: (doc: Document) => Range;
}

/** Section index and a range builder for a CFI; throws on a malformed CFI. */
export function resolveCfi(book: RendererBook, cfi: string): ResolvedCfi {
  const parts = CFI.parse(cfi);
  const steps = parts.parent ?? parts;
  const top = steps[0];
  let index: number;
  if (book.resolveCFI) index = book.resolveCFI(cfi).index;
  else index = CFI.fake.toIndex(top);
  steps.shift();
  return { index, anchor: (doc: Document) => startPastInjected(CFI.toRange(doc, parts, cfiNodeFilter)) };
}

/**
 * A start at the very end of a text node inside injected ruby would take the
 * reading (its rt) into the range; move it to the next text the filter keeps.
 */
export function startPastInjected(range: Range): Range {
  const node = range.startContainer;
  if (node.nodeType !== 3 || range.startOffset < (node as Text).data.length || range.collapsed) return range;
  const doc = node.ownerDocument;
  if (!doc?.documentElement) return range;
  const walker = doc.createTreeWalker(doc.documentElement, 0x1 | 0x4, {
    acceptNode: (n) =>
      n.nodeType === 1 ? (cfiNodeFilter(n) === FILTER_REJECT ? FILTER_REJECT : FILTER_SKIP) : FILTER_ACCEPT,
  });
  walker.currentNode = node;
  const next = walker.nextNode();
  if (next && range.comparePoint(next, 0) <= 0) range.setStart(next, 0);
  return range;
}

export const compareCfi = (a: string, b: string): number => CFI.compare(a, b);
