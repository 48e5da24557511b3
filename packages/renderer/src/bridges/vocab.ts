// Word-state colouring through the highlight registry: painting never adds
// elements, so it never moves text or positions.

import { VOCAB_RUNS, textRuns } from '../blocks';
import { VOCAB_HIGHLIGHT_PREFIX, VOCAB_STYLE_ID } from '../markers';
import type { SectionCallbacks, VocabBridge, VocabSpan } from '../bridgeTypes';
import { SectionTracker, addStyle, removeStyle, runsOf, type BridgeHost } from './host';

export const VOCAB_CSS = [
  `::highlight(${VOCAB_HIGHLIGHT_PREFIX}new) { background-color: rgba(56,132,255,.20); text-decoration: underline dotted rgba(40,110,235,.9); text-decoration-thickness: 1.5px; text-underline-offset: .16em; }`,
  `::highlight(${VOCAB_HIGHLIGHT_PREFIX}learning) { background-color: rgba(245,176,65,.42); text-decoration: underline solid rgba(214,130,12,.9); text-decoration-thickness: 2px; text-underline-offset: .16em; }`,
].join('\n');

const PAINTED_STATES = ['new', 'learning'] as const;

interface Entry {
  index: number;
  doc: Document;
  runs: Text[];
}

type HighlightWindow = Window & {
  CSS?: { highlights?: Map<string, unknown> };
  Highlight?: new (...ranges: Range[]) => unknown;
};

export class VocabColouring implements VocabBridge {
  private callbacks: SectionCallbacks = {};
  private tracker: SectionTracker<Entry>;

  constructor(host: BridgeHost) {
    this.tracker = new SectionTracker<Entry>(host, {
      setup: (doc, index) => {
        const runs = textRuns(doc, VOCAB_RUNS);
        if (!runs.length) return null;
        addStyle(doc, VOCAB_STYLE_ID, VOCAB_CSS);
        return { index, doc, runs };
      },
      ready: ({ index, runs }) => this.callbacks.onSection?.(index, runsOf(runs)),
      reset: ({ doc }) => {
        const registry = (doc.defaultView as HighlightWindow | null)?.CSS?.highlights;
        for (const state of PAINTED_STATES) registry?.delete(VOCAB_HIGHLIGHT_PREFIX + state);
        removeStyle(doc, VOCAB_STYLE_ID);
      },
      onReset: (index) => this.callbacks.onReset?.(index),
      onCurrent: (index) => this.callbacks.onCurrentSection?.(index),
    });
  }

  observe(callbacks: SectionCallbacks): void {
    this.callbacks = callbacks ?? {};
    this.tracker.observe();
  }

  paint(index: number, spans: readonly VocabSpan[]): void {
    const entry = this.tracker.entries.get(index);
    if (!entry) return;
    const win = entry.doc.defaultView as HighlightWindow | null;
    const registry = win?.CSS?.highlights;
    if (!registry || !win?.Highlight) return;
    const byState = new Map<string, Range[]>(PAINTED_STATES.map((s) => [s, []]));
    for (const span of Array.isArray(spans) ? spans : []) {
      const list = byState.get(span?.state);
      const node = entry.runs[span?.runIndex];
      if (!list || !node?.isConnected) continue;
      if (!(span.start >= 0) || span.end > node.data.length || !(span.start < span.end)) continue;
      try {
        const range = entry.doc.createRange();
        range.setStart(node, span.start);
        range.setEnd(node, span.end);
        list.push(range);
      } catch {
        // A range that cannot be built is skipped.
      }
    }
    for (const [state, ranges] of byState) {
      const name = VOCAB_HIGHLIGHT_PREFIX + state;
      if (ranges.length) registry.set(name, new win.Highlight(...ranges));
      else registry.delete(name);
    }
  }

  teardown(): void {
    this.tracker.teardown();
  }
}
