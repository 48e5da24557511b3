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
  /** The ranges shown per state, by run, start and end, and the highlight holding them. */
  shown: Map<string, { ranges: Map<string, Range>; highlight: HighlightLike }>;
}

interface HighlightLike {
  add(range: Range): unknown;
  delete(range: Range): unknown;
}

type HighlightWindow = Window & {
  CSS?: { highlights?: Map<string, unknown> };
  Highlight?: new (...ranges: Range[]) => HighlightLike;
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
        return { index, doc, runs, shown: new Map() };
      },
      ready: ({ index, runs }) => this.callbacks.onSection?.(index, runsOf(runs)),
      reset: ({ doc, shown }) => {
        shown.clear();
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

  /**
   * Shows exactly `spans`. Ranges already shown are kept and only the
   * difference goes into the highlights, so one word's change touches only
   * its occurrences.
   */
  paint(index: number, spans: readonly VocabSpan[]): void {
    const entry = this.tracker.entries.get(index);
    if (!entry) return;
    const win = entry.doc.defaultView as HighlightWindow | null;
    const registry = win?.CSS?.highlights;
    const Highlight = win?.Highlight;
    if (!registry || !Highlight) return;
    const wanted = new Map<string, Map<string, VocabSpan>>(PAINTED_STATES.map((s) => [s, new Map()]));
    for (const span of Array.isArray(spans) ? spans : []) {
      const group = wanted.get(span?.state);
      const node = entry.runs[span?.runIndex];
      if (!group || !node?.isConnected) continue;
      if (!(span.start >= 0) || span.end > node.data.length || !(span.start < span.end)) continue;
      group.set(`${span.runIndex}:${span.start}:${span.end}`, span);
    }
    for (const [state, group] of wanted) {
      const name = VOCAB_HIGHLIGHT_PREFIX + state;
      let shown = entry.shown.get(state);
      if (shown && registry.get(name) !== shown.highlight) shown = undefined;
      if (!shown) {
        // A first paint builds its highlight in one call: adding ranges one
        // by one costs several times as much in WebKit.
        const ranges = new Map<string, Range>();
        for (const [key, span] of group) {
          const range = this.rangeOf(entry, span);
          if (range) ranges.set(key, range);
        }
        shown = { ranges, highlight: new Highlight(...ranges.values()) };
        entry.shown.set(state, shown);
      }
      for (const [key, range] of shown.ranges) {
        // A run the page replaced (readings unwrapped, say) leaves its range stale.
        if (group.has(key) && range.startContainer.isConnected) continue;
        shown.highlight.delete(range);
        shown.ranges.delete(key);
      }
      for (const [key, span] of group) {
        if (shown.ranges.has(key)) continue;
        const range = this.rangeOf(entry, span);
        if (!range) continue;
        shown.highlight.add(range);
        shown.ranges.set(key, range);
      }
      if (shown.ranges.size === 0) {
        registry.delete(name);
        entry.shown.delete(state);
      } else if (registry.get(name) !== shown.highlight) registry.set(name, shown.highlight);
    }
  }

  private rangeOf(entry: Entry, span: VocabSpan): Range | null {
    try {
      const range = entry.doc.createRange();
      const node = entry.runs[span.runIndex] as Text;
      range.setStart(node, span.start);
      range.setEnd(node, span.end);
      return range;
    } catch {
      // A range that cannot be built is skipped.
      return null;
    }
  }

  teardown(): void {
    this.tracker.teardown();
  }
}
