// Leaf blocks and text runs: the units that translation, text extraction,
// word colouring, reading aids and glosses work on.

import {
  CODE_LIKE_SELECTOR,
  READING_AID_RT_ATTR,
  SVG_PAGE_ATTR,
  TRANSLATION_ATTR,
  TRANSLATION_SELECTOR,
  WORD_WISE_RT_ATTR,
} from './markers';
import { FILTER_ACCEPT, FILTER_REJECT, FILTER_SKIP } from './nodeFilters';
import { LETTER } from './segmenters';

export const BLOCK_SELECTOR = 'p, li, h1, h2, h3, h4, h5, h6, blockquote, figcaption, dd, dt, div, td, th, caption';

const SHOW_ELEMENT_AND_TEXT = 0x1 | 0x4 | 0x8; // element, text, CDATA

/**
 * Calls `enter` for each element under `root` in document order and `leave`
 * once its subtree is done. A loop, not recursion: a book may nest elements
 * deeper than the call stack goes.
 */
export function walkElements(root: Element, enter: (el: Element) => void, leave: (el: Element) => void): void {
  let el = root.firstElementChild;
  while (el) {
    enter(el);
    const child: Element | null = el.firstElementChild;
    if (child) {
      el = child;
      continue;
    }
    for (;;) {
      leave(el);
      const next: Element | null = el.nextElementSibling;
      if (next) {
        el = next;
        break;
      }
      const parent: Element | null = el.parentElement;
      if (!parent || parent === root) return;
      el = parent;
    }
  }
}

/**
 * Elements under `root` matching `selector` that hold no other matching
 * element, in document order, leaving out those that match `outside` or lie
 * inside an element that does. One pass over the tree, whatever its shape.
 */
export function innermost(root: Element, selector: string, outside?: string): Element[] {
  const found: (Element | null)[] = [];
  // For each element on the path from the root: its place in `found` (or
  // -1), whether a match lies inside it, and whether it matched `outside`.
  const path: { slot: number; holdsMatch: boolean; outside: boolean }[] = [];
  let outsideDepth = 0;
  walkElements(
    root,
    (el) => {
      const isOutside = outside !== undefined && el.matches(outside);
      if (isOutside) outsideDepth++;
      let slot = -1;
      if (el.matches(selector)) {
        const parent = path[path.length - 1];
        if (parent) parent.holdsMatch = true;
        if (outsideDepth === 0) slot = found.push(el) - 1;
      }
      path.push({ slot, holdsMatch: false, outside: isOutside });
    },
    () => {
      const frame = path.pop();
      if (!frame) return;
      if (frame.outside) outsideDepth--;
      if (frame.holdsMatch) {
        if (frame.slot >= 0) found[frame.slot] = null;
        const parent = path[path.length - 1];
        if (parent) parent.holdsMatch = true;
      }
    },
  );
  return found.filter((el): el is Element => el !== null);
}

/**
 * Where a document's text is read from: its body, or, when `drawings` are
 * read, the drawing of a page showing an SVG section, whose text is the
 * section's and not an SVG figure's within other text.
 */
function textRoot(doc: Document, drawings = false): Element | null {
  const body = doc.body;
  if (drawings && body?.hasAttribute(SVG_PAGE_ATTR)) return body.firstElementChild ?? body;
  return body ?? doc.documentElement;
}

/** Leaf blocks in document order: no block inside, not in code or a translation, with lettered own text. */
export function leafBlocks(doc: Document): Element[] {
  const root = textRoot(doc);
  if (!root) return [];
  return innermost(root, BLOCK_SELECTOR, `${CODE_LIKE_SELECTOR}, ${TRANSLATION_SELECTOR}`).filter((el) => {
    const text = blockOwnText(el);
    return text.trim() !== '' && LETTER.test(text);
  });
}

/** Text and CDATA nodes of a block, leaving out injected translations. */
export function blockTextNodes(block: Element): Text[] {
  const nodes: Text[] = [];
  // A plain walk over first children and next siblings: a tree walker's
  // filter would call back into script for every node of every block.
  let node: Node | null = block.firstChild;
  while (node) {
    if (node.nodeType === 3 || node.nodeType === 4) nodes.push(node as Text);
    else if (node.nodeType === 1 && node.firstChild && !(node as Element).hasAttribute(TRANSLATION_ATTR)) {
      node = node.firstChild;
      continue;
    }
    while (node && node !== block && !node.nextSibling) node = node.parentNode;
    node = node && node !== block ? node.nextSibling : null;
  }
  return nodes;
}

export function blockOwnText(block: Element): string {
  return blockTextNodes(block)
    .map((n) => n.data)
    .join('');
}

/** A range over character offsets of a block's own text (its `blockTextNodes`); null when out of bounds. */
export function blockSpanRange(
  block: Element,
  start: number,
  end: number,
  nodes: readonly Text[] = blockTextNodes(block),
): Range | null {
  if (!(start >= 0) || !(end >= start)) return null;
  let startNode: Text | null = null;
  let endNode: Text | null = null;
  let startOffset = 0;
  let endOffset = 0;
  let sum = 0;
  for (const node of nodes) {
    const len = node.data.length;
    if (!startNode && start <= sum + len) {
      startNode = node;
      startOffset = start - sum;
    }
    if (!endNode && end <= sum + len) {
      endNode = node;
      endOffset = end - sum;
    }
    sum += len;
  }
  if (!startNode || !endNode) return null;
  try {
    const range = block.ownerDocument.createRange();
    range.setStart(startNode, startOffset);
    range.setEnd(endNode, endOffset);
    return range;
  } catch {
    return null;
  }
}

export interface RunRules {
  /** The text must contain this. */
  test: RegExp;
  /** Text inside elements matching this is left out. */
  exclude: string;
  /**
   * The text of an SVG section's drawing is read too. Only for reading: the
   * bridges that put HTML into the text (readings, glosses) keep out of SVG.
   */
  drawings?: boolean;
}

const RT_SELECTOR = `rt, rp, [${READING_AID_RT_ATTR}], [${WORD_WISE_RT_ATTR}]`;

export const VOCAB_RUNS: RunRules = { test: LETTER, exclude: `${CODE_LIKE_SELECTOR}, ${TRANSLATION_SELECTOR}` };
export const EXTRACT_RUNS: RunRules = {
  test: LETTER,
  exclude: `${CODE_LIKE_SELECTOR}, ${TRANSLATION_SELECTOR}, ${RT_SELECTOR}`,
  drawings: true,
};
export const READING_AID_RUNS: RunRules = {
  test: /[\p{Script=Han}\p{Script=Hangul}\p{Script=Cyrillic}]/u,
  exclude: `${CODE_LIKE_SELECTOR}, ruby, rt, ${TRANSLATION_SELECTOR}`,
};
export const GLOSS_RUNS: RunRules = {
  test: LETTER,
  exclude: `${CODE_LIKE_SELECTOR}, ruby, rt, ${TRANSLATION_SELECTOR}`,
};

/** Text nodes of the body in document order that satisfy the rules. */
export function textRuns(doc: Document, rules: RunRules): Text[] {
  const root = textRoot(doc, rules.drawings);
  if (!root) return [];
  // Excluded elements are passed over with their whole subtree, so each
  // element is matched once rather than once per text node below it.
  const walker = doc.createTreeWalker(root, SHOW_ELEMENT_AND_TEXT, {
    acceptNode: (n) =>
      n.nodeType !== 1 ? FILTER_ACCEPT : (n as Element).matches(rules.exclude) ? FILTER_REJECT : FILTER_SKIP,
  });
  const out: Text[] = [];
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const text = n as Text;
    if (rules.test.test(text.data)) out.push(text);
  }
  return out;
}
