// EPUB CFIs computed and resolved around the bridges' injected elements.

import * as CFI from 'foliate-js/epubcfi.js';
import { logicalPoint, stepOf, type LogicalPoint } from './logicalText';
import { FILTER_ACCEPT, FILTER_REJECT, FILTER_SKIP, cfiNodeFilter } from './nodeFilters';
import type { RendererBook } from './bookTypes';

export const isCfi = (x: unknown): x is string => typeof x === 'string' && CFI.isCFI.test(x);

/** The CFI of a range (or of the section start) in section `index`. */
export function cfiFor(book: RendererBook, index: number, range?: Range | null): string {
  const base = book.sections[index]?.cfi ?? CFI.fake.fromIndex(index);
  if (!range) return base;
  return CFI.joinIndir(base, localCfi(range));
}

interface Step {
  index: number;
  id?: string;
  offset?: number;
}

/** Steps from the root element down to `el`, as the CFI library numbers them with the filter. */
function elementSteps(el: Element): Step[] {
  const steps: Step[] = [];
  const root = el.ownerDocument.documentElement;
  for (let e: Element | null = el; e && e !== root && e.parentNode; e = e.parentElement) {
    const step = stepOf(e.parentNode, e);
    if (!step) throw new Error('element outside the counted document');
    steps.push(e.id ? { index: step.index, id: e.id } : { index: step.index });
  }
  // Collected from the element up; pushing and turning once keeps a deep element linear.
  return steps.reverse();
}

function pointSteps(point: LogicalPoint): Step[] {
  if ('element' in point) return elementSteps(point.element);
  const parent = point.parent.nodeType === 1 ? elementSteps(point.parent as Element) : [];
  return [...parent, { index: point.run.index, offset: point.offset }];
}

function endpoint(container: Node, offset: number): Step[] {
  const point = logicalPoint(container, offset);
  if (!point) throw new Error('a range endpoint outside the document');
  return pointSteps(point);
}

const escapeCfi = (s: string) => s.replace(/[\^[\](),;=]/g, '^$&');
const stepText = (steps: Step[]) =>
  steps
    .map(
      ({ index, id, offset }) =>
        `/${index}${id ? `[${escapeCfi(id)}]` : ''}${offset !== undefined && index % 2 ? `:${offset}` : ''}`,
    )
    .join('');

/**
 * The CFI of a range within its document, written as the CFI library writes
 * it, but with each endpoint taken where it lies in the unpainted text: an
 * endpoint in a ruby base counts the text pieces before it, one in a reading
 * moves to the end of its base.
 */
function localCfi(range: Range): string {
  const start = endpoint(range.startContainer, range.startOffset);
  const end = endpoint(range.endContainer, range.endOffset);
  const same = start.length === end.length && start.every((s, i) => stepText([s]) === stepText([end[i] as Step]));
  if (same) return `epubcfi(${stepText(start)})`;
  let shared = 0;
  while (shared < Math.max(start.length, end.length)) {
    const a = start[shared];
    const b = end[shared];
    if (a?.index !== b?.index || a?.offset || b?.offset) break;
    shared++;
  }
  const parts = [start.slice(0, shared), start.slice(shared), end.slice(shared)];
  return `epubcfi(${parts.map(stepText).join(',')})`;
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

/**
 * Runs `change` over the text of `doc`, then puts each of `ranges` back over
 * the text it covered. Painting replaces text nodes, and a range inside a
 * replaced node would otherwise collapse to where that node began.
 */
export function keepRanges(doc: Document, ranges: readonly Range[], change: () => void): void {
  const kept: [Range, unknown][] = [];
  for (const range of new Set(ranges)) {
    if (range.startContainer.ownerDocument !== doc) continue;
    try {
      kept.push([range, CFI.parse(localCfi(range))]);
    } catch {
      // A range the CFI code cannot walk is left to the change.
    }
  }
  change();
  for (const [range, parts] of kept) {
    try {
      const fresh = startPastInjected(CFI.toRange(doc, parts, cfiNodeFilter));
      range.setStart(fresh.startContainer, fresh.startOffset);
      range.setEnd(fresh.endContainer, fresh.endOffset);
    } catch {
      // Its text is gone; it stays where the change left it.
    }
  }
}

export const compareCfi = (a: string, b: string): number => CFI.compare(a, b);
