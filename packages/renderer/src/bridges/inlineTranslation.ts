// Translations injected under (or instead of) the leaf blocks of a section.

import { blockOwnText, leafBlocks } from '../blocks';
import { PROPER_NOUN_CLASS, TRANSLATION_ATTR, TRANSLATION_REPLACE_CLASS, TRANSLATION_STYLE_ID } from '../markers';
import type { InlineTranslationBridge, TranslationItem, VisibilityCallback } from '../bridgeTypes';
import { SectionTracker, addStyle, removeStyle, type BridgeHost } from './host';

export const TRANSLATION_CSS = [
  `[${TRANSLATION_ATTR}] { display: block; opacity: .78; margin: .1em 0 .25em; user-select: none; -webkit-user-select: none; }`,
  `.${TRANSLATION_REPLACE_CLASS} { font-size: 0 !important; }`,
  `.${TRANSLATION_REPLACE_CLASS} > [${TRANSLATION_ATTR}] { font-size: 1rem !important; opacity: 1; }`,
  `.${PROPER_NOUN_CLASS} { text-decoration: underline dotted; text-underline-offset: .18em; cursor: help; }`,
].join('\n');

interface Entry {
  index: number;
  doc: Document;
  blocks: Element[];
}

const MAX_TEXT = 100_000;

/**
 * Indices of the blocks that the range touches. Leaf blocks never hold one
 * another and come in document order, so those are one stretch, found by
 * halving: asking every block costs a walk over its preceding siblings each.
 */
export function blocksInRange(blocks: readonly Element[], range: Range): number[] {
  const compare = (node: Node, offset: number) => {
    try {
      return range.comparePoint(node, offset);
    } catch {
      // A block removed by the book's own script is not on the page.
      return Number.NaN;
    }
  };
  const firstWhere = (test: (block: Element) => boolean) => {
    let lo = 0;
    let hi = blocks.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (test(blocks[mid] as Element)) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };
  const from = firstWhere((b) => compare(b, b.childNodes.length) >= 0);
  const to = firstWhere((b) => compare(b, 0) > 0);
  const out: number[] = [];
  for (let i = from; i < to; i++) out.push(i);
  return out;
}

export class InlineTranslation implements InlineTranslationBridge {
  private tracker: SectionTracker<Entry>;
  private onVisible: VisibilityCallback | null = null;
  private onResetCb: ((index: number) => void) | null = null;
  private bilingual = true;
  private targetLang: string | null = null;

  constructor(private host: BridgeHost) {
    this.tracker = new SectionTracker<Entry>(host, {
      setup: (doc, index) => {
        const blocks = leafBlocks(doc);
        if (!blocks.length) return null;
        addStyle(doc, TRANSLATION_STYLE_ID, TRANSLATION_CSS);
        return { index, doc, blocks };
      },
      ready: (entry) => this.reportVisibility(entry),
      reset: ({ doc }) => {
        for (const el of Array.from(doc.querySelectorAll(`[${TRANSLATION_ATTR}]`))) el.remove();
        for (const el of Array.from(doc.querySelectorAll(`.${TRANSLATION_REPLACE_CLASS}`)))
          el.classList.remove(TRANSLATION_REPLACE_CLASS);
        removeStyle(doc, TRANSLATION_STYLE_ID);
      },
      onReset: (index) => this.onResetCb?.(index),
      onRelocate: () => {
        for (const entry of this.tracker.entries.values()) this.reportVisibility(entry);
      },
    });
  }

  private reportVisibility(entry: Entry) {
    if (!this.onVisible || this.tracker.entries.get(entry.index) !== entry) return;
    const range = this.host.lastRange();
    const inDoc = range && range.startContainer.ownerDocument === entry.doc;
    const visible = inDoc ? blocksInRange(entry.blocks, range) : [];
    this.onVisible({ docIndex: entry.index, visible, total: entry.blocks.length });
  }

  observe(onVisible: VisibilityCallback, onReset: (index: number) => void): void {
    this.onVisible = onVisible;
    this.onResetCb = onReset;
    this.tracker.observe();
  }

  blockText(docIndex: number, blockIndex: number): string | null {
    const block = this.tracker.entries.get(docIndex)?.blocks[blockIndex];
    return block ? blockOwnText(block) : null;
  }

  private fill(span: HTMLElement, item: TranslationItem) {
    const doc = span.ownerDocument;
    span.replaceChildren();
    if (Array.isArray(item.segments) && item.segments.length) {
      for (const seg of item.segments) {
        const text = String(seg?.text ?? '').slice(0, MAX_TEXT);
        if (seg?.isProperNoun && typeof seg.original === 'string' && seg.original !== text) {
          const pn = doc.createElement('span');
          pn.className = PROPER_NOUN_CLASS;
          pn.title = seg.original.slice(0, MAX_TEXT);
          pn.textContent = text;
          span.append(pn);
        } else span.append(text);
      }
    } else span.textContent = String(item.text ?? '').slice(0, MAX_TEXT);
  }

  inject(items: readonly TranslationItem[]): void {
    for (const item of Array.isArray(items) ? items : []) {
      const block = this.tracker.entries.get(item?.docIndex)?.blocks[item.blockIndex];
      if (!block) continue;
      for (const old of Array.from(block.children)) if (old.hasAttribute(TRANSLATION_ATTR)) old.remove();
      const span = block.ownerDocument.createElement('span');
      span.setAttribute(TRANSLATION_ATTR, '');
      if (this.targetLang) span.setAttribute('lang', this.targetLang);
      span.setAttribute('dir', 'auto');
      this.fill(span, item);
      block.append(span);
      block.classList.toggle(TRANSLATION_REPLACE_CLASS, !this.bilingual);
    }
  }

  private eachInjected(fn: (span: Element, block: Element) => void) {
    for (const { doc } of this.tracker.entries.values())
      for (const span of Array.from(doc.querySelectorAll(`[${TRANSLATION_ATTR}]`)))
        if (span.parentElement) fn(span, span.parentElement);
  }

  setBilingual(flag: boolean): void {
    this.bilingual = !!flag;
    this.eachInjected((_, block) => block.classList.toggle(TRANSLATION_REPLACE_CLASS, !this.bilingual));
  }

  setTargetLang(lang: string): void {
    this.targetLang = typeof lang === 'string' && lang.length < 36 ? lang : null;
    this.eachInjected((span) =>
      this.targetLang ? span.setAttribute('lang', this.targetLang) : span.removeAttribute('lang'),
    );
  }

  teardown(): void {
    this.tracker.teardown();
    this.onVisible = null;
  }
}
