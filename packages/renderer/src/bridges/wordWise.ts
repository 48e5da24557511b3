// Short glosses above hard words, as ruby that positions ignore.

import { GLOSS_RUNS, textRuns } from '../blocks';
import { WORD_WISE_RT_ATTR, WORD_WISE_RUBY_ATTR, WORD_WISE_STYLE_ID } from '../markers';
import type { GlossRun, SectionCallbacks, WordWiseBridge } from '../bridgeTypes';
import { SectionTracker, addStyle, removeStyle, runsOf, unwrapRuby, type BridgeHost } from './host';
import { paintRuby } from './ruby';

const RUBY = `ruby[${WORD_WISE_RUBY_ATTR}]`;

export const WORD_WISE_CSS = [
  `${RUBY} { ruby-position: over; ruby-align: center; }`,
  `rt[${WORD_WISE_RT_ATTR}] { font-size: .55em; line-height: 1.1; opacity: .7; font-weight: 400; letter-spacing: 0; user-select: none; -webkit-user-select: none; }`,
].join('\n');

interface Entry {
  index: number;
  doc: Document;
  /** The runs found at set-up; painting collects them afresh. */
  runs: Text[];
}

export class WordWise implements WordWiseBridge {
  private callbacks: SectionCallbacks = {};
  private tracker: SectionTracker<Entry>;

  constructor(private host: BridgeHost) {
    this.tracker = new SectionTracker<Entry>(host, {
      setup: (doc, index) => {
        unwrapRuby(doc, RUBY);
        const runs = textRuns(doc, GLOSS_RUNS);
        if (!runs.length) return null;
        addStyle(doc, WORD_WISE_STYLE_ID, WORD_WISE_CSS);
        return { index, doc, runs };
      },
      ready: ({ index, runs }) => this.callbacks.onSection?.(index, runsOf(runs)),
      reset: ({ doc }) => {
        if (doc.querySelector(RUBY)) host.reshape(doc, () => unwrapRuby(doc, RUBY));
        removeStyle(doc, WORD_WISE_STYLE_ID);
      },
      onReset: (index) => this.callbacks.onReset?.(index),
      onCurrent: (index) => this.callbacks.onCurrentSection?.(index),
    });
  }

  observe(callbacks: SectionCallbacks): void {
    this.callbacks = callbacks ?? {};
    this.tracker.observe();
  }

  paint(index: number, runs: readonly GlossRun[]): void {
    const entry = this.tracker.entries.get(index);
    if (!entry) return;
    const { doc } = entry;
    const painting = Array.isArray(runs) && runs.length > 0;
    if (!painting && !doc.querySelector(RUBY)) return;
    this.host.reshape(doc, () => {
      unwrapRuby(doc, RUBY);
      if (!painting) return;
      const nodes = textRuns(doc, GLOSS_RUNS);
      for (const run of runs) {
        const node = nodes[run?.runIndex];
        if (!node || !Array.isArray(run.words)) continue;
        const words = (run.words as GlossRun['words']).filter(
          (w) => typeof w.gloss === 'string' && w.gloss !== '' && node.data.slice(w.start, w.end) === w.base,
        );
        paintRuby(
          node,
          words.map((w) => ({ start: w.start, end: w.end, text: w.gloss })),
          { ruby: WORD_WISE_RUBY_ATTR, rt: WORD_WISE_RT_ATTR },
        );
      }
    });
  }

  teardown(): void {
    this.tracker.teardown();
  }
}
