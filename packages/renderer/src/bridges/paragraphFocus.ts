// Paragraph focus: every paragraph but one is dimmed.

import { PARAGRAPH_FOCUS_ATTR, PARAGRAPH_FOCUS_ON_CLASS, PARAGRAPH_FOCUS_STYLE_ID } from '../markers';
import type { ParagraphFocusBridge } from '../bridgeTypes';
import { innermost } from '../blocks';
import { addStyle, removeStyle, type BridgeHost } from './host';

const PARAGRAPHS = 'p, li, blockquote, h1, h2, h3, h4, h5, h6, dd, dt, figcaption, pre';

export function focusCss(dim: number): string {
  const level = Number.isFinite(dim) ? Math.min(1, Math.max(0, dim)) : 0.25;
  return [
    `.${PARAGRAPH_FOCUS_ON_CLASS} :is(${PARAGRAPHS}):not(:has(:is(${PARAGRAPHS}))) { opacity: ${level}; transition: opacity .2s ease; }`,
    `.${PARAGRAPH_FOCUS_ON_CLASS} [${PARAGRAPH_FOCUS_ATTR}] { opacity: 1 !important; }`,
  ].join('\n');
}

export function paragraphsOf(doc: Document): Element[] {
  const root = doc.body ?? doc.documentElement;
  if (!root) return [];
  return innermost(root, PARAGRAPHS).filter((el) => (el.textContent ?? '').trim() !== '');
}

/** The paragraph holding `node`, found by climbing from it rather than asking every paragraph. */
function paragraphHolding(paragraphs: readonly Element[], node: Node): Element | undefined {
  const set = new Set(paragraphs);
  for (let n: Node | null = node; n; n = n.parentNode) if (set.has(n as Element)) return n as Element;
  return undefined;
}

/** The first paragraph starting at or after the range's start; paragraphs are in document order. */
function firstParagraphFrom(paragraphs: readonly Element[], range: Range): Element | undefined {
  const after = (p: Element) => {
    try {
      return range.comparePoint(p, 0) >= 0;
    } catch {
      return false;
    }
  };
  let lo = 0;
  let hi = paragraphs.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (after(paragraphs[mid] as Element)) hi = mid;
    else lo = mid + 1;
  }
  return paragraphs[lo];
}

function intersects(range: Range, el: Element): boolean {
  try {
    return range.intersectsNode(el);
  } catch {
    return false;
  }
}

export class ParagraphFocus implements ParagraphFocusBridge {
  private enabled = false;
  private dim = 0.25;
  /** The edge to focus once a step past the first or last paragraph has left section `from`. */
  private pending: { edge: 'first' | 'last'; from: number } | null = null;
  /** A paragraph moved to by next/prev, kept through the relocation its scroll causes. */
  private keep: Element | null = null;
  private off: (() => void)[] = [];

  constructor(private host: BridgeHost) {}

  isEnabled(): boolean {
    return this.enabled;
  }

  enable(dim = 0.25): void {
    this.dim = dim;
    if (!this.enabled) {
      this.enabled = true;
      this.off.push(
        this.host.onLoad(() => {
          this.applyStyle();
          this.focus();
        }),
        this.host.onRelocate(() => this.focus()),
      );
    }
    this.applyStyle();
    this.focus();
  }

  setDim(dim: number): void {
    this.dim = dim;
    if (this.enabled) this.applyStyle();
  }

  private applyStyle() {
    for (const { doc } of this.host.contents()) {
      addStyle(doc, PARAGRAPH_FOCUS_STYLE_ID, focusCss(this.dim));
      doc.documentElement.classList.add(PARAGRAPH_FOCUS_ON_CLASS);
    }
  }

  private clearMarks() {
    for (const { doc } of this.host.contents())
      for (const el of Array.from(doc.querySelectorAll(`[${PARAGRAPH_FOCUS_ATTR}]`)))
        el.removeAttribute(PARAGRAPH_FOCUS_ATTR);
  }

  private focusedIn(doc: Document): Element | null {
    return doc.querySelector(`[${PARAGRAPH_FOCUS_ATTR}]`);
  }

  private focus() {
    if (!this.enabled) return;
    const content = this.host.currentContent() ?? this.host.contents()[0];
    if (!content) return;
    const paragraphs = paragraphsOf(content.doc);
    const range = this.host.lastRange();
    const visible = range && range.startContainer.ownerDocument === content.doc ? range : null;
    // Turning into another section relocates more than once, within the old
    // section first; the focused paragraph stays as long as it is on the page.
    const edge = this.pending && this.pending.from !== content.index ? this.pending.edge : null;
    const current = this.focusedIn(content.doc);
    const stays = current && paragraphs.includes(current) && (!visible || intersects(visible, current));
    this.clearMarks();
    if (!paragraphs.length) return;
    let target: Element | undefined;
    if (this.keep && paragraphs.includes(this.keep)) target = this.keep;
    else if (edge === 'last') target = paragraphs.at(-1);
    else if (edge === 'first') target = paragraphs[0];
    else if (stays) target = current;
    else {
      if (visible) {
        target = paragraphHolding(paragraphs, visible.startContainer) ?? firstParagraphFrom(paragraphs, visible);
      }
      target ??= paragraphs[0];
    }
    if (edge) this.pending = null;
    this.keep = null;
    target?.setAttribute(PARAGRAPH_FOCUS_ATTR, '1');
  }

  private move(dir: 1 | -1): Promise<void> {
    if (!this.enabled) return Promise.resolve();
    const content = this.host.currentContent() ?? this.host.contents()[0];
    if (!content) return Promise.resolve();
    const paragraphs = paragraphsOf(content.doc);
    const current = this.focusedIn(content.doc);
    const i = current ? paragraphs.indexOf(current) : -1;
    const next = paragraphs[i + dir];
    if (i >= 0 && next) {
      current?.removeAttribute(PARAGRAPH_FOCUS_ATTR);
      next.setAttribute(PARAGRAPH_FOCUS_ATTR, '1');
      this.keep = next;
      return this.host.scrollToMiddle(next);
    }
    this.pending = { edge: dir === 1 ? 'first' : 'last', from: content.index };
    return dir === 1 ? this.host.next() : this.host.prev();
  }

  /**
   * Focuses the next paragraph, turning the page when it is not on this one.
   * Resolves once the scroll or page turn is over: the renderer ignores a
   * turn asked for while one is still running, so repeated steps await this.
   */
  next(): Promise<void> {
    return this.move(1);
  }

  /** Focuses the previous paragraph; resolves like `next`. */
  prev(): Promise<void> {
    return this.move(-1);
  }

  disable(): void {
    for (const off of this.off) off();
    this.off = [];
    this.enabled = false;
    this.pending = null;
    this.keep = null;
    for (const { doc } of this.host.contents()) {
      removeStyle(doc, PARAGRAPH_FOCUS_STYLE_ID);
      doc.documentElement.classList.remove(PARAGRAPH_FOCUS_ON_CLASS);
      for (const el of Array.from(doc.querySelectorAll(`[${PARAGRAPH_FOCUS_ATTR}]`)))
        el.removeAttribute(PARAGRAPH_FOCUS_ATTR);
    }
  }
}
