// Reading aids (pinyin, furigana, romaja, stress) as ruby over the text.

import { READING_AID_RUNS, textRuns } from '../blocks';
import {
  READING_AIDS_STYLE_ID,
  READING_AID_RT_ATTR,
  READING_AID_RUBY_ATTR,
  TONE_BASE_CLASS,
  TONE_CLASS_PREFIX,
  TONE_OFF_CLASS,
  TONE_PROPERTY,
} from '../markers';
import type { ReadingAidRun, ReadingAidsBridge, SectionCallbacks, ToneColorMode } from '../bridgeTypes';
import { SectionTracker, addStyle, removeStyle, runsOf, unwrapRuby, type BridgeHost } from './host';
import { paintRuby } from './ruby';

const TONE_COLOURS = ['#d32f2f', '#f57f17', '#388e3c', '#1976d2', '#9e9e9e'];
const RUBY = `ruby[${READING_AID_RUBY_ATTR}]`;
const RT = `rt[${READING_AID_RT_ATTR}]`;

export const READING_AIDS_CSS = [
  `${RUBY} { ruby-position: over; ruby-align: center; }`,
  `${RT} { font-size: .5em; line-height: 1; font-weight: 400; letter-spacing: 0; user-select: none; -webkit-user-select: none; }`,
  ...TONE_COLOURS.map((c, i) => `${RUBY}.${TONE_CLASS_PREFIX}${i + 1} { ${TONE_PROPERTY}: ${c}; }`),
  `body:not(.${TONE_OFF_CLASS}) ${RUBY} > ${RT} { color: var(${TONE_PROPERTY}, inherit); }`,
  `body.${TONE_BASE_CLASS} ${RUBY} { color: var(${TONE_PROPERTY}, inherit); }`,
].join('\n');

interface Entry {
  index: number;
  doc: Document;
  /** The runs found at set-up; painting collects them afresh. */
  runs: Text[];
}

export class ReadingAids implements ReadingAidsBridge {
  private callbacks: SectionCallbacks = {};
  private tracker: SectionTracker<Entry>;
  private tone: ToneColorMode = 'ruby';

  constructor(private host: BridgeHost) {
    this.tracker = new SectionTracker<Entry>(host, {
      setup: (doc, index) => {
        unwrapRuby(doc, RUBY);
        const runs = textRuns(doc, READING_AID_RUNS);
        if (!runs.length) return null;
        addStyle(doc, READING_AIDS_STYLE_ID, READING_AIDS_CSS);
        this.applyTone(doc);
        return { index, doc, runs };
      },
      ready: ({ index, runs }) => this.callbacks.onSection?.(index, runsOf(runs)),
      reset: ({ doc }) => {
        if (doc.querySelector(RUBY)) host.reshape(doc, () => unwrapRuby(doc, RUBY));
        doc.body?.classList.remove(TONE_BASE_CLASS, TONE_OFF_CLASS);
        removeStyle(doc, READING_AIDS_STYLE_ID);
      },
      onReset: (index) => this.callbacks.onReset?.(index),
      onCurrent: (index) => this.callbacks.onCurrentSection?.(index),
    });
  }

  private applyTone(doc: Document) {
    doc.body?.classList.toggle(TONE_BASE_CLASS, this.tone === 'base');
    doc.body?.classList.toggle(TONE_OFF_CLASS, this.tone === 'off');
  }

  observe(callbacks: SectionCallbacks): void {
    this.callbacks = callbacks ?? {};
    this.tracker.observe();
  }

  paint(index: number, runs: readonly ReadingAidRun[]): void {
    const entry = this.tracker.entries.get(index);
    if (!entry) return;
    const { doc } = entry;
    const painting = Array.isArray(runs) && runs.length > 0;
    if (!painting && !doc.querySelector(RUBY)) return;
    this.host.reshape(doc, () => {
      unwrapRuby(doc, RUBY);
      if (!painting) return;
      const nodes = textRuns(doc, READING_AID_RUNS);
      for (const run of runs) {
        const node = nodes[run?.runIndex];
        if (!node || !Array.isArray(run.chars) || !run.chars.length) continue;
        paintRuby(
          node,
          (run.chars as ReadingAidRun['chars']).map((c) => ({
            start: c.start,
            end: c.end,
            text: String(c.reading ?? ''),
            className:
              Number.isInteger(c.tone) && (c.tone as number) >= 1 && (c.tone as number) <= 5
                ? `${TONE_CLASS_PREFIX}${c.tone}`
                : undefined,
          })),
          { ruby: READING_AID_RUBY_ATTR, rt: READING_AID_RT_ATTR },
        );
      }
    });
  }

  setToneColor(mode: ToneColorMode): void {
    this.tone = mode === 'off' || mode === 'base' ? mode : 'ruby';
    for (const { doc } of this.tracker.entries.values()) this.applyTone(doc);
  }

  teardown(): void {
    this.tracker.teardown();
  }
}
