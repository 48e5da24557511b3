// The section document as positions see it: injected ruby is see-through and
// its readings are not there, so the pieces a painted text node was split
// into join again into the one run of text it was before painting.

import { FILTER_REJECT, FILTER_SKIP, cfiNodeFilter } from './nodeFilters';

const isText = (n: Node): n is Text => n.nodeType === 3 || n.nodeType === 4;
const isElement = (n: Node): n is Element => n.nodeType === 1;

/** Children of `node` as positions count them: injected ruby opened, readings left out. */
export function logicalChildren(node: Node): (Element | Text)[] {
  const out: (Element | Text)[] = [];
  // Opened ruby is walked with a stack of sibling lists, not recursion:
  // a book may nest elements that look like it deeper than the stack goes.
  const pending: ChildNode[][] = [Array.from(node.childNodes).reverse()];
  while (pending.length) {
    const siblings = pending[pending.length - 1] as ChildNode[];
    const child = siblings.pop();
    if (!child) {
      pending.pop();
      continue;
    }
    if (isText(child)) out.push(child);
    else if (isElement(child)) {
      const kind = cfiNodeFilter(child);
      if (kind === FILTER_SKIP) pending.push(Array.from(child.childNodes).reverse());
      else if (kind !== FILTER_REJECT) out.push(child);
    }
  }
  return out;
}

/**
 * A CFI step: an element at an even index, or a run of adjacent text at an
 * odd one. Elements next to each other leave an empty odd index between them.
 */
export interface LogicalStep {
  index: number;
  node: Element | Text[];
}

export function logicalSteps(node: Node): LogicalStep[] {
  const steps: LogicalStep[] = [];
  let index = 0;
  for (const child of logicalChildren(node)) {
    const last = steps.at(-1);
    if (isText(child) && Array.isArray(last?.node)) {
      last.node.push(child);
      continue;
    }
    // Text takes the next odd index, an element the next even one.
    const wantOdd = isText(child);
    index += index % 2 === (wantOdd ? 1 : 0) ? 2 : 1;
    steps.push({ index, node: wantOdd ? [child] : (child as Element) });
  }
  return steps;
}

// While a batch of positions is computed over a document that does not
// change meanwhile, each node's steps are listed once and looked up by child:
// otherwise every position in a chapter of many paragraphs would list all of
// them again.
let batch: WeakMap<Node, Map<Node, LogicalStep>> | null = null;

/** Runs `fn` with the steps of each node listed once; `fn` must not change the document. */
export function withStepIndex<T>(fn: () => T): T {
  const outer = batch;
  batch ??= new WeakMap();
  try {
    return fn();
  } finally {
    batch = outer;
  }
}

/** The step of `child` (an element, or a piece of a run of text) among the children of `parent`. */
export function stepOf(parent: Node, child: Node): LogicalStep | undefined {
  const holds = (s: LogicalStep) => s.node === child || (Array.isArray(s.node) && s.node.includes(child as Text));
  if (!batch) return logicalSteps(parent).find(holds);
  let index = batch.get(parent);
  if (!index) {
    index = new Map();
    for (const step of logicalSteps(parent)) {
      if (Array.isArray(step.node)) for (const piece of step.node) index.set(piece, step);
      else index.set(step.node, step);
    }
    batch.set(parent, index);
  }
  return index.get(child);
}

/**
 * Every run of text under `root` in document order, with the element whose
 * step it is; elements for which `prune` is true are passed over whole.
 */
export function logicalRuns(
  root: Node,
  prune?: (el: Element) => boolean,
): { parent: Node; index: number; nodes: Text[] }[] {
  const runs: { parent: Node; index: number; nodes: Text[] }[] = [];
  const pending: { parent: Node; steps: LogicalStep[]; next: number }[] = [
    { parent: root, steps: logicalSteps(root), next: 0 },
  ];
  while (pending.length) {
    const top = pending[pending.length - 1] as (typeof pending)[number];
    const step = top.steps[top.next++];
    if (!step) pending.pop();
    else if (Array.isArray(step.node)) runs.push({ parent: top.parent, index: step.index, nodes: step.node });
    else if (!prune?.(step.node)) pending.push({ parent: step.node, steps: logicalSteps(step.node), next: 0 });
  }
  return runs;
}

/** Where a boundary point lies: in a run of text, or at the start of an element. */
export type LogicalPoint = { parent: Node; run: LogicalStep; offset: number } | { element: Element };

/** The nearest ancestor-or-self that positions count as an element of its own. */
function countedElement(node: Node): Node {
  let n = node;
  while (n.parentNode && isElement(n) && cfiNodeFilter(n) === FILTER_SKIP) n = n.parentNode;
  return n;
}

/** Moves a point out of a reading: before and after it are the same place in the text. */
function outOfRejected(container: Node, offset: number): [Node, number] {
  let outer: Node | null = null;
  for (let n: Node | null = container; n; n = n.parentNode)
    if (isElement(n) && cfiNodeFilter(n) === FILTER_REJECT) outer = n;
  if (!outer?.parentNode) return [container, offset];
  return [outer.parentNode, Array.prototype.indexOf.call(outer.parentNode.childNodes, outer)];
}

/** Whether `x`, never an ancestor of the point, comes after the point (node, offset). */
export function followsPoint(x: Node, node: Node, offset: number): boolean {
  const ref = node.childNodes[offset];
  if (ref) return x === ref || (ref.compareDocumentPosition(x) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
  const pos = node.compareDocumentPosition(x);
  return (pos & Node.DOCUMENT_POSITION_FOLLOWING) !== 0 && (pos & Node.DOCUMENT_POSITION_CONTAINED_BY) === 0;
}

function textPoint(text: Text, offset: number): LogicalPoint | null {
  if (!text.parentNode) return null;
  const parent = countedElement(text.parentNode);
  const run = stepOf(parent, text);
  if (!run || !Array.isArray(run.node)) return null;
  let before = 0;
  for (const piece of run.node) {
    if (piece === text) break;
    before += piece.data.length;
  }
  return { parent, run, offset: before + offset };
}

/**
 * The place of a boundary point in the document as positions see it. A point
 * between nodes goes into the text next to it (the end of the text before,
 * else the start of the text after); a point with no text beside it names
 * the element after it, or its container.
 */
export function logicalPoint(container: Node, offset: number): LogicalPoint | null {
  const [node, at] = outOfRejected(container, offset);
  if (isText(node)) return textPoint(node, at);
  const parent = countedElement(node);
  const items = logicalChildren(parent);
  const next = items.findIndex((x) => followsPoint(x, node, at));
  const before = next < 0 ? items.at(-1) : items[next - 1];
  const after = next < 0 ? undefined : items[next];
  if (before && isText(before)) return textPoint(before, before.data.length);
  if (after && isText(after)) return textPoint(after, 0);
  if (after && isElement(after)) return { element: after };
  return isElement(parent) ? { element: parent } : null;
}

/** The text of a range as it reads: without the readings and glosses painted over it. */
export function readableText(range: Range): string {
  const copy = range.cloneContents();
  const doomed: Element[] = [];
  const walk = (node: Node) => {
    for (const child of Array.from(node.childNodes)) {
      if (!isElement(child)) continue;
      if (cfiNodeFilter(child) === FILTER_REJECT) doomed.push(child);
      else walk(child);
    }
  };
  walk(copy);
  for (const el of doomed) el.remove();
  return copy.textContent ?? '';
}
