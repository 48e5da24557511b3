// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import type { BridgeHost } from './host';
import { ReadingAids } from './readingAids';
import { WordWise } from './wordWise';

type SectionRun = { runIndex: number; text: string };

function hostOf(doc: Document): BridgeHost {
  return {
    contents: () => [{ index: 2, doc }],
    currentContent: () => ({ index: 2, doc }),
    lastRange: () => null,
    onLoad: () => () => undefined,
    onRelocate: () => () => undefined,
    next: async () => undefined,
    prev: async () => undefined,
    scrollToAnchor: async () => undefined,
    scrollToMiddle: async () => undefined,
    reshape: (_doc, change) => change(),
    goTo: async () => undefined,
    sectionCount: 3,
    currentIndex: () => 2,
    lang: 'zh',
  };
}

describe('section announcements', () => {
  it.each([
    {
      bridge: 'reading aids',
      make: (host: BridgeHost) => new ReadingAids(host),
      runs: (run: SectionRun) => [{ runIndex: run.runIndex, chars: [{ start: 0, end: 1, reading: 'wǒ' }] }],
      ruby: 'ruby[data-ovra-ruby]',
    },
    {
      bridge: 'glosses',
      make: (host: BridgeHost) => new WordWise(host),
      runs: (run: SectionRun) => [{ runIndex: run.runIndex, words: [{ start: 0, end: 1, gloss: 'I', base: '我' }] }],
      ruby: 'ruby[data-ovra-ww]',
    },
  ])('let the driver paint $bridge from the announcement itself', ({ make, runs, ruby }) => {
    const doc = document.implementation.createHTMLDocument('section');
    doc.body.innerHTML = '<p>我们学习中文。</p>';
    const bridge = make(hostOf(doc));
    bridge.observe({
      onSection: (index: number, announced: SectionRun[]) =>
        bridge.paint(index, runs(announced[0] as SectionRun) as never),
    });
    expect(doc.querySelectorAll(ruby)).toHaveLength(1);
    bridge.teardown();
    expect(doc.querySelectorAll(ruby)).toHaveLength(0);
  });
});
