// Node filters handed to the CFI code and to the text walkers, so what the
// bridges inject never moves a position or leaks into search or read-aloud.

import {
  READING_AID_RT_ATTR,
  READING_AID_RUBY_ATTR,
  TRANSLATION_ATTR,
  TRANSLATION_REPLACE_CLASS,
  WORD_WISE_RT_ATTR,
  WORD_WISE_RUBY_ATTR,
} from './markers';

export const FILTER_ACCEPT = 1;
export const FILTER_REJECT = 2;
export const FILTER_SKIP = 3;

const isElement = (n: Node): n is Element => n.nodeType === 1;

/** Injected rt elements vanish with their subtree; injected ruby elements are see-through. */
export function cfiNodeFilter(node: Node): number {
  if (!isElement(node)) return FILTER_ACCEPT;
  if (node.hasAttribute(READING_AID_RT_ATTR) || node.hasAttribute(WORD_WISE_RT_ATTR)) return FILTER_REJECT;
  if (node.hasAttribute(READING_AID_RUBY_ATTR) || node.hasAttribute(WORD_WISE_RUBY_ATTR)) return FILTER_SKIP;
  return FILTER_ACCEPT;
}

const isRt = (el: Element) =>
  el.localName === 'rt' || el.hasAttribute(READING_AID_RT_ATTR) || el.hasAttribute(WORD_WISE_RT_ATTR);

/** Search: skips scripts, styles, translations and readings; walks through other elements. */
export function searchNodeFilter(node: Node): number {
  if (!isElement(node)) return FILTER_ACCEPT;
  const name = node.localName;
  if (name === 'script' || name === 'style' || node.hasAttribute(TRANSLATION_ATTR) || isRt(node)) return FILTER_REJECT;
  return FILTER_SKIP;
}

/**
 * Read-aloud: like search, but a block shown in replace mode is read in its
 * translation, and other translations are read too. The translation is the
 * block's own child, so the rule looks only at a node's parent: what else
 * the block holds is rejected whole at its top.
 */
export function ttsNodeFilter(node: Node): number {
  const inReplaced = node.parentElement?.classList.contains(TRANSLATION_REPLACE_CLASS) ?? false;
  if (isElement(node)) {
    const name = node.localName;
    if (name === 'script' || name === 'style' || isRt(node)) return FILTER_REJECT;
    return inReplaced && !node.hasAttribute(TRANSLATION_ATTR) ? FILTER_REJECT : FILTER_SKIP;
  }
  return inReplaced ? FILTER_REJECT : FILTER_ACCEPT;
}

const SHOW_TEXT_AND_ELEMENTS = 0x1 | 0x4 | 0x8; // element, text, CDATA

/**
 * A text walker over a document or a range, in the shape the search and
 * read-aloud modules expect: it hands the strings and a range maker to `func`.
 */
export function makeTextWalker(filter: (node: Node) => number, options: { pruneFragments?: boolean } = {}) {
  return function* textWalker<T>(
    x: Document | Range | DocumentFragment,
    func: (strs: string[], makeRange: (si: number, so: number, ei: number, eo: number) => Range) => Iterable<T>,
  ): Generator<T> {
    const isRange = 'commonAncestorContainer' in x;
    // Read-aloud builds its speech from a copy of each block: what the filter
    // rejects is taken out of that copy, or it would be spoken after all.
    if (options.pruneFragments && !isRange && x.nodeType === 11) pruneRejected(x as DocumentFragment, filter);
    const root: Node = isRange ? x.commonAncestorContainer : 'body' in x ? (x.body ?? x.documentElement) : x;
    const doc = root.ownerDocument ?? (root as Document);
    const walker = doc.createTreeWalker(root, SHOW_TEXT_AND_ELEMENTS, { acceptNode: filter });
    const nodes: Node[] = [];
    if (isRange) {
      for (let node: Node | null = walker.currentNode; node; node = walker.nextNode()) {
        if (node.nodeType !== 3 && node.nodeType !== 4) continue;
        const c = x.comparePoint(node, 0);
        if (c === 0) nodes.push(node);
        else if (c > 0) break;
      }
    } else {
      for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
    }
    const strs = nodes.map((n) => n.nodeValue ?? '');
    const makeRange = (si: number, so: number, ei: number, eo: number) => {
      const range = doc.createRange();
      range.setStart(nodes[si] as Node, so);
      range.setEnd(nodes[ei] as Node, eo);
      return range;
    };
    yield* func(strs, makeRange);
  };
}

function pruneRejected(fragment: DocumentFragment, filter: (node: Node) => number) {
  const doomed: Node[] = [];
  const pending: Node[] = [fragment];
  for (let node = pending.pop(); node; node = pending.pop()) {
    for (const child of Array.from(node.childNodes)) {
      if (child.nodeType !== 1 && child.nodeType !== 3 && child.nodeType !== 4) continue;
      if (filter(child) === FILTER_REJECT) doomed.push(child);
      else pending.push(child);
    }
  }
  for (const node of doomed) node.parentNode?.removeChild(node);
}
