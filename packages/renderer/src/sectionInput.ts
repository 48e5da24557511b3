// Pointer handling inside a section document: selections, drags and taps,
// and the word and sentence under the pointer.

import { readableText } from './logicalText';
import { CODE_LIKE_SELECTOR, TRANSLATION_SELECTOR } from './markers';
import {
  UNMAPPED,
  isDrag,
  isOnInteractive,
  pointToTop,
  rectToTop,
  tapFractions,
  tapZone,
  type FrameMapping,
  type Point,
} from './pointer';
import { LETTER, sentenceAt, wordAt } from './segmenters';
import type { Rect, SelectionRecord, TapRecord } from './types';

const SENTENCE_BLOCK = 'p, li, h1, h2, h3, h4, h5, h6, blockquote, dd, dt, div, td, th';
const NO_WORD = `${CODE_LIKE_SELECTOR}, a, ${TRANSLATION_SELECTOR}, rt`;

export interface SectionInputContext {
  locale: string;
  /** The box that tap fractions are measured against, in top-level coordinates. */
  viewBox(): DOMRect;
  cfiOf(range: Range): string;
  emitSelection(record: SelectionRecord | null): void;
  emitTap(record: TapRecord): void;
}

/** How `doc`'s coordinates map into the top-level window, through its frame's position and scale. */
export function frameMapping(doc: Document | null | undefined): FrameMapping {
  const frame = doc?.defaultView?.frameElement;
  const view = frame?.ownerDocument.defaultView;
  if (!frame || !view) return UNMAPPED;
  const box = frame.getBoundingClientRect();
  // The frame's laid-out size is what its document measures in; its box is
  // that size after any transform of the frame.
  const style = view.getComputedStyle(frame);
  const width = Number.parseFloat(style.width);
  const height = Number.parseFloat(style.height);
  const scaleX = width > 0 && box.width > 0 ? box.width / width : 1;
  const scaleY = height > 0 && box.height > 0 ? box.height / height : 1;
  return { x: box.x, y: box.y, scaleX, scaleY };
}

/** A range's box in the top-level window. */
export function rangeRect(range: Range): Rect | undefined {
  const box = range.getBoundingClientRect();
  if (!box.width && !box.height) return undefined;
  return rectToTop(box, frameMapping(range.startContainer.ownerDocument));
}

function caretAt(doc: Document, x: number, y: number): { node: Node; offset: number } | null {
  const d = doc as Document & {
    caretPositionFromPoint?: (x: number, y: number) => { offsetNode: Node; offset: number } | null;
  };
  if (d.caretPositionFromPoint) {
    const p = d.caretPositionFromPoint(x, y);
    if (p) return { node: p.offsetNode, offset: p.offset };
  }
  const r = doc.caretRangeFromPoint?.(x, y);
  return r ? { node: r.startContainer, offset: r.startOffset } : null;
}

export function wordUnderPoint(
  doc: Document,
  x: number,
  y: number,
  locale: string,
): { text: string; sentence: string; range: Range } | null {
  const caret = caretAt(doc, x, y);
  if (caret?.node.nodeType !== 3) return null;
  const node = caret.node as Text;
  if (!LETTER.test(node.data)) return null;
  const parent = node.parentElement;
  if (!parent || parent.closest(NO_WORD)) return null;
  const word = wordAt(node.data, caret.offset, locale);
  if (!word) return null;
  const range = doc.createRange();
  range.setStart(node, word.start);
  range.setEnd(node, word.end);
  const block = parent.closest(SENTENCE_BLOCK) ?? parent;
  let before = 0;
  const walker = doc.createTreeWalker(block, 0x4);
  for (let n = walker.nextNode(); n && n !== node; n = walker.nextNode()) before += (n as Text).data.length;
  const sentence = sentenceAt(block.textContent ?? '', before + caret.offset, locale);
  return { text: word.text, sentence, range };
}

function touchesTranslation(range: Range): boolean {
  const inTx = (n: Node) => (n.nodeType === 1 ? (n as Element) : n.parentElement)?.closest(TRANSLATION_SELECTOR);
  return !!(inTx(range.startContainer) || inTx(range.endContainer));
}

export function attachSectionInput(doc: Document, ctx: SectionInputContext, signal: AbortSignal) {
  // Pointer travel is judged on screen, whatever the page's scale.
  const onScreen = (e: PointerEvent) => pointToTop({ x: e.clientX, y: e.clientY }, frameMapping(doc));
  let down: Point | null = null;
  doc.addEventListener('pointerdown', (e) => (down = onScreen(e)), { signal });
  doc.addEventListener(
    'pointerup',
    (e) => {
      const sel = doc.getSelection();
      if (sel && !sel.isCollapsed && sel.rangeCount && sel.toString().trim() !== '') {
        const range = sel.getRangeAt(0);
        if (touchesTranslation(range)) {
          ctx.emitSelection(null);
          return;
        }
        let cfi: string | null = null;
        try {
          cfi = ctx.cfiOf(range);
        } catch {
          cfi = null;
        }
        if (cfi) {
          const rect = rangeRect(range);
          const text = readableText(range).trim();
          ctx.emitSelection(rect ? { cfi, text, rect } : { cfi, text });
          return;
        }
      }
      const up = onScreen(e);
      if (down && isDrag(down, up)) {
        ctx.emitSelection(null);
        return;
      }
      // The renderer's frame spans every column, so the tap is measured
      // against the visible view rather than the frame's own window.
      const view = ctx.viewBox();
      const p = tapFractions({ x: up.x - view.x, y: up.y - view.y }, view.width, view.height);
      const record: TapRecord = { zone: tapZone(p.x), x: p.x, y: p.y, onInteractive: isOnInteractive(e.target) };
      if (!record.onInteractive) {
        const word = wordUnderPoint(doc, e.clientX, e.clientY, ctx.locale);
        if (word) {
          record.text = word.text;
          record.sentence = word.sentence;
          const rect = rangeRect(word.range);
          if (rect) record.rect = rect;
        }
      }
      ctx.emitTap(record);
    },
    { signal },
  );
}
