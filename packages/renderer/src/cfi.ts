// EPUB CFIs computed and resolved around the bridges' injected elements.

import * as CFI from 'foliate-js/epubcfi.js';
import { cfiNodeFilter } from './nodeFilters';
import type { RendererBook } from './rendererBook';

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
  return { index, anchor: (doc: Document) => CFI.toRange(doc, parts, cfiNodeFilter) };
}

export const compareCfi = (a: string, b: string): number => CFI.compare(a, b);
