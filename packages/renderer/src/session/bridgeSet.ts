// The page bridges of one open book, all speaking to it through one host.

import type { BridgeHost } from '../bridges/host';
import { InlineTranslation } from '../bridges/inlineTranslation';
import { ParagraphFocus } from '../bridges/paragraphFocus';
import { ReadingAids } from '../bridges/readingAids';
import { ReadAloud } from '../bridges/tts';
import { VocabColouring } from '../bridges/vocab';
import { WordWise } from '../bridges/wordWise';
import type { BookEngine } from '../engine';
import type { BookHandle } from '../types';

export type BridgeSet = Pick<
  BookHandle,
  'tts' | 'inlineTranslation' | 'vocab' | 'readingAids' | 'wordWise' | 'paragraphFocus'
>;

function bridgeHost(engine: BookEngine, lang: string): BridgeHost {
  return {
    contents: () => engine.contents(),
    currentContent: () => engine.currentContent(),
    lastRange: () => engine.lastRaw?.range ?? null,
    onLoad: (fn) => engine.on('load', ({ doc, index }) => fn(doc, index)),
    onRelocate: (fn) => engine.on('relocate', () => fn()),
    next: () => engine.next(),
    prev: () => engine.prev(),
    scrollToAnchor: (anchor) => engine.scrollToAnchor(anchor),
    scrollToMiddle: (el) => engine.scrollToMiddle(el),
    reshape: (doc, change) => engine.reshape(doc, change),
    goTo: async (index) => void (await engine.goTo(index)),
    sectionCount: engine.book.sections.length,
    currentIndex: () => engine.currentIndex(),
    lang,
  };
}

export function createBridges(engine: BookEngine, lang: string): BridgeSet {
  const host = bridgeHost(engine, lang);
  return {
    tts: new ReadAloud(host),
    inlineTranslation: new InlineTranslation(host),
    vocab: new VocabColouring(host),
    readingAids: new ReadingAids(host),
    wordWise: new WordWise(host),
    paragraphFocus: new ParagraphFocus(host),
  };
}

/** Takes every bridge's marks and listeners out of the displayed sections. */
export function teardownBridges(bridges: BridgeSet): void {
  bridges.paragraphFocus.disable();
  bridges.wordWise.teardown();
  bridges.readingAids.teardown();
  bridges.vocab.teardown();
  bridges.inlineTranslation.teardown();
}
