// Keyboard word navigation: a cursor on one word of the displayed text.
//
// Words are found in the text as positions see it, so readings and glosses
// painted over the text neither split a word nor add words, and the cursor
// still names the same word after they are painted or taken away.

import { followsPoint, logicalPoint, logicalRuns, logicalSteps } from './logicalText';
import { CODE_LIKE_SELECTOR, TRANSLATION_SELECTOR } from './markers';
import { LETTER, lettersWords, wordAt, type TextSpan } from './segmenters';

const EXCLUDED = `${CODE_LIKE_SELECTOR}, a, ${TRANSLATION_SELECTOR}, rt`;

/** A word: offsets in the `step`th CFI step (a run of text) of `parent`. */
export interface CursorWord {
  parent: Node;
  step: number;
  start: number;
  end: number;
}

interface Run {
  parent: Node;
  step: number;
  nodes: Text[];
  text: string;
}

const joined = (nodes: Text[]) => nodes.map((n) => n.data).join('');

function eligibleRuns(doc: Document): Run[] {
  const root = doc.body ?? doc.documentElement;
  if (!root) return [];
  return logicalRuns(root, (el) => el.matches(EXCLUDED))
    .map(({ parent, index, nodes }) => ({ parent, step: index, nodes, text: joined(nodes) }))
    .filter((r) => LETTER.test(r.text));
}

/** The index of the first run for which `after` holds, given that it holds for every run after one that it does. */
function firstRunAfter(runs: readonly Run[], after: (first: Text) => boolean): number {
  let lo = 0;
  let hi = runs.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (after(runs[mid]?.nodes[0] as Text)) hi = mid;
    else lo = mid + 1;
  }
  return lo < runs.length ? lo : -1;
}

const sameRun = (a: { parent: Node; step: number }, b: { parent: Node; step: number }) =>
  a.parent === b.parent && a.step === b.step;

const asCursor = (run: Run, w: TextSpan | undefined): CursorWord | null =>
  w ? { parent: run.parent, step: run.step, start: w.start, end: w.end } : null;

/** A text offset of a run as a boundary point; `after` keeps a point between pieces in the later one. */
function pointIn(nodes: Text[], offset: number, after: boolean): [Text, number] {
  let sum = 0;
  for (const node of nodes) {
    const len = node.data.length;
    if (after ? offset < sum + len : offset <= sum + len) return [node, offset - sum];
    sum += len;
  }
  const last = nodes[nodes.length - 1] as Text;
  return [last, last.data.length];
}

/**
 * The range of a word, or null when its text is gone. It starts in the piece
 * holding the first letter and ends in the one holding the last, so it never
 * takes in the reading painted beside them.
 */
export function cursorRange(doc: Document, word: CursorWord): Range | null {
  const step = word.parent.isConnected ? logicalSteps(word.parent).find((s) => s.index === word.step) : undefined;
  if (!step || !Array.isArray(step.node) || joined(step.node).length < word.end) return null;
  const range = doc.createRange();
  range.setStart(...pointIn(step.node, word.start, true));
  range.setEnd(...pointIn(step.node, word.end, false));
  return range;
}

/** The first word at or after a point of the document. */
export function wordFrom(doc: Document, container: Node, offset: number, locale: string): CursorWord | null {
  const point = logicalPoint(container, offset);
  const runs = eligibleRuns(doc);
  let from = 0;
  if (point && 'run' in point) {
    const here = { parent: point.parent, step: point.run.index };
    const i = runs.findIndex((r) => sameRun(r, here));
    if (i >= 0) {
      const run = runs[i] as Run;
      const at = point.offset;
      const word = wordAt(run.text, at, locale) ?? lettersWords(run.text, locale).find((w) => w.start >= at);
      if (word) return asCursor(run, word);
      from = i + 1;
    } else from = firstRunAfter(runs, (first) => followsPoint(first, container, offset));
  } else if (point) {
    const el = point.element;
    from = firstRunAfter(runs, (first) => (el.compareDocumentPosition(first) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0);
  }
  if (from < 0) return null;
  for (const run of runs.slice(from)) {
    const first = lettersWords(run.text, locale)[0];
    if (first) return asCursor(run, first);
  }
  return null;
}

/** The next (+1) or previous (-1) word from the cursor, across runs of text. */
export function stepWord(doc: Document, cursor: CursorWord, dir: 1 | -1, locale: string): CursorWord | null {
  const runs = eligibleRuns(doc);
  const i = runs.findIndex((r) => sameRun(r, cursor));
  if (i < 0) return null;
  const run = runs[i] as Run;
  const words = lettersWords(run.text, locale);
  if (dir === 1) {
    const next = words.find((w) => w.start >= cursor.end);
    if (next) return asCursor(run, next);
    for (const r of runs.slice(i + 1)) {
      const w = lettersWords(r.text, locale)[0];
      if (w) return asCursor(r, w);
    }
  } else {
    const prev = words.filter((w) => w.end <= cursor.start).at(-1);
    if (prev) return asCursor(run, prev);
    for (const r of runs.slice(0, i).reverse()) {
      const w = lettersWords(r.text, locale).at(-1);
      if (w) return asCursor(r, w);
    }
  }
  return null;
}
