// Pointer handling inside a section document: selections, drags and taps,
// and the word and sentence under the pointer.

import { CODE_LIKE_SELECTOR, TRANSLATION_SELECTOR } from './markers';
import { isDrag, isOnInteractive, tapFractions, tapZone, type Point } from './pointer';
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

/** A range's box in the top-level window: offset by its frame's position. */
export function rangeRect(range: Range): Rect | undefined {
  const box = range.getBoundingClientRect();
  if (!box.width && !box.height) return undefined;
  const frame = range.startContainer.ownerDocument?.defaultView?.frameElement;
  const f = frame?.getBoundingClientRect();
  return { x: box.x + (f?.x ?? 0), y: box.y + (f?.y ?? 0), width: box.width, height: box.height };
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
  let down: Point | null = null;
  doc.addEventListener('pointerdown', (e) => (down = { x: e.clientX, y: e.clientY }), { signal });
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
          ctx.emitSelection(rect ? { cfi, text: sel.toString().trim(), rect } : { cfi, text: sel.toString().trim() });
          return;
        }
      }
      const up = { x: e.clientX, y: e.clientY };
      if (down && isDrag(down, up)) {
        ctx.emitSelection(null);
        return;
      }
      // The renderer's frame spans every column, so the tap is measured
      // against the visible view rather than the frame's own window.
      const frame = doc.defaultView?.frameElement?.getBoundingClientRect();
      const view = ctx.viewBox();
      const p = tapFractions(
        { x: up.x + (frame?.x ?? 0) - view.x, y: up.y + (frame?.y ?? 0) - view.y },
        view.width,
        view.height,
      );
      const record: TapRecord = { zone: tapZone(p.x), x: p.x, y: p.y, onInteractive: isOnInteractive(e.target) };
      if (!record.onInteractive) {
        const word = wordUnderPoint(doc, up.x, up.y, ctx.locale);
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
