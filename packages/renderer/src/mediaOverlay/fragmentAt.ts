// Which fragment of a section a position in its document falls in.

import type { MediaOverlayFragment } from '../mediaOverlayTypes';

/** Node.DOCUMENT_POSITION_FOLLOWING, the same in every frame. */
const FOLLOWING = 4;

/** The node a boundary point stands before: a child of an element, else the point's own node. */
function nodeAt(container: Node, offset: number): Node {
  return container.nodeType === 1 ? (container.childNodes[offset] ?? container) : container;
}

/**
 * The fragment whose element holds the point, else the first (in document
 * order) whose element comes after it; -1 when the point lies past them all.
 */
export function fragmentAt(doc: Document, list: readonly MediaOverlayFragment[], container: Node, offset = 0): number {
  const node = nodeAt(container, offset);
  let holder: { index: number; el: Element } | null = null;
  let after: { index: number; el: Element } | null = null;
  for (const [index, f] of list.entries()) {
    const el = f.textId ? doc.getElementById(f.textId) : null;
    if (!el) continue;
    if (el.contains(node)) {
      // The innermost element holding the point wins.
      if (!holder || holder.el.contains(el)) holder = { index, el };
    } else if (node.compareDocumentPosition(el) & FOLLOWING) {
      if (!after || el.compareDocumentPosition(after.el) & FOLLOWING) after = { index, el };
    }
  }
  return (holder ?? after)?.index ?? -1;
}
