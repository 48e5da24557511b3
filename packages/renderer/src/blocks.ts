// Leaf blocks and text runs: the units that translation, text extraction,
// word colouring, reading aids and glosses work on.

import {
  CODE_LIKE_SELECTOR,
  READING_AID_RT_ATTR,
  TRANSLATION_ATTR,
  TRANSLATION_SELECTOR,
  WORD_WISE_RT_ATTR,
} from './markers';
import { LETTER } from './segmenters';

export const BLOCK_SELECTOR = 'p, li, h1, h2, h3, h4, h5, h6, blockquote, figcaption, dd, dt, div, td, th, caption';

const isTextLike = (n: Node) => n.nodeType === 3 || n.nodeType === 4;

/** Leaf blocks in document order: no block inside, not in code or a translation, with lettered own text. */
export function leafBlocks(doc: Document): Element[] {
  const root = doc.body ?? doc.documentElement;
  if (!root) return [];
  const out: Element[] = [];
  for (const el of Array.from(root.querySelectorAll(BLOCK_SELECTOR))) {
    if (el.closest(CODE_LIKE_SELECTOR) || el.closest(TRANSLATION_SELECTOR)) continue;
    if (el.querySelector(BLOCK_SELECTOR)) continue;
    const text = blockOwnText(el);
    if (text.trim() !== '' && LETTER.test(text)) out.push(el);
  }
  return out;
}

/** Text and CDATA nodes of a block, leaving out injected translations. */
export function blockTextNodes(block: Element): Text[] {
  const nodes: Text[] = [];
  const walk = (node: Node) => {
    for (const child of Array.from(node.childNodes)) {
      if (isTextLike(child)) nodes.push(child as Text);
      else if (child.nodeType === 1 && !(child as Element).hasAttribute(TRANSLATION_ATTR)) walk(child);
    }
  };
  walk(block);
  return nodes;
}

export function blockOwnText(block: Element): string {
  return blockTextNodes(block)
    .map((n) => n.data)
    .join('');
}

/** A range over character offsets of a block's own text; null when out of bounds. */
export function blockSpanRange(block: Element, start: number, end: number): Range | null {
  if (!(start >= 0) || !(end >= start)) return null;
  const nodes = blockTextNodes(block);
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
}

const RT_SELECTOR = `rt, rp, [${READING_AID_RT_ATTR}], [${WORD_WISE_RT_ATTR}]`;

export const VOCAB_RUNS: RunRules = { test: LETTER, exclude: `${CODE_LIKE_SELECTOR}, ${TRANSLATION_SELECTOR}` };
export const EXTRACT_RUNS: RunRules = {
  test: LETTER,
  exclude: `${CODE_LIKE_SELECTOR}, ${TRANSLATION_SELECTOR}, ${RT_SELECTOR}`,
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
  const root = doc.body ?? doc.documentElement;
  if (!root) return [];
  const walker = doc.createTreeWalker(root, 0x4 | 0x8);
  const out: Text[] = [];
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const text = n as Text;
    if (!rules.test.test(text.data)) continue;
    if (text.parentElement?.closest(rules.exclude)) continue;
    out.push(text);
  }
  return out;
}
