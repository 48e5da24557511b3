// Keyboard word navigation: a cursor on one word of the displayed text.

import { CODE_LIKE_SELECTOR, TRANSLATION_SELECTOR } from './markers';
import { LETTER, lettersWords, wordAt, type TextSpan } from './segmenters';

const EXCLUDED = `${CODE_LIKE_SELECTOR}, a, ${TRANSLATION_SELECTOR}, rt`;

export interface CursorWord {
  node: Text;
  start: number;
  end: number;
}

const eligible = (n: Node): n is Text =>
  n.nodeType === 3 && LETTER.test((n as Text).data) && !n.parentElement?.closest(EXCLUDED);

function textNodes(doc: Document): Text[] {
  const root = doc.body ?? doc.documentElement;
  if (!root) return [];
  const out: Text[] = [];
  const walker = doc.createTreeWalker(root, 0x4);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) if (eligible(n)) out.push(n);
  return out;
}

const asCursor = (node: Text, w: TextSpan | undefined): CursorWord | null =>
  w ? { node, start: w.start, end: w.end } : null;

/** The first word at or after a point of the document. */
export function wordFrom(doc: Document, container: Node, offset: number, locale: string): CursorWord | null {
  let node = container;
  let at = offset;
  if (node.nodeType === 1) {
    const child = node.childNodes[offset];
    if (child) {
      node = child;
      at = 0;
    }
  }
  if (eligible(node)) {
    const here = wordAt(node.data, at, locale) ?? lettersWords(node.data, locale).find((w) => w.start >= at);
    if (here) return asCursor(node, here);
  }
  const nodes = textNodes(doc);
  for (const n of nodes) {
    if (n === node) continue;
    const pos = node.compareDocumentPosition(n);
    const after = pos & Node.DOCUMENT_POSITION_FOLLOWING && !(pos & Node.DOCUMENT_POSITION_CONTAINS);
    const inside = pos & Node.DOCUMENT_POSITION_CONTAINED_BY;
    if (after || inside) {
      const first = lettersWords(n.data, locale)[0];
      if (first) return asCursor(n, first);
    }
  }
  return null;
}

/** The next (+1) or previous (-1) word from the cursor, across text nodes. */
export function stepWord(doc: Document, cursor: CursorWord, dir: 1 | -1, locale: string): CursorWord | null {
  const words = lettersWords(cursor.node.data, locale);
  if (dir === 1) {
    const next = words.find((w) => w.start >= cursor.end);
    if (next) return asCursor(cursor.node, next);
  } else {
    const prev = words.filter((w) => w.end <= cursor.start).at(-1);
    if (prev) return asCursor(cursor.node, prev);
  }
  const nodes = textNodes(doc);
  const i = nodes.indexOf(cursor.node);
  if (dir === 1) {
    for (const n of nodes.slice(i + 1)) {
      const w = lettersWords(n.data, locale)[0];
      if (w) return asCursor(n, w);
    }
  } else {
    for (const n of nodes.slice(0, Math.max(0, i)).reverse()) {
      const w = lettersWords(n.data, locale).at(-1);
      if (w) return asCursor(n, w);
    }
  }
  return null;
}
