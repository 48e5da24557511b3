// The read-aloud bridge: SSML from the displayed section, and the highlight
// of the sentence (or word) being spoken, kept off the readings above text.

import type { Overlayer, Rect as OverlayRect } from 'foliate-js/overlayer.js';
import type { TTS } from 'foliate-js/tts.js';
import { READING_AID_RT_ATTR, TTS_DEFAULT_COLOR, TTS_OVERLAY_KEY } from '../markers';
import { makeTextWalker, ttsNodeFilter } from '../nodeFilters';
import { DRAWERS } from '../overlays';
import type { TtsBridge, TtsStyle } from '../bridgeTypes';
import type { BridgeHost } from './host';

const STYLES: readonly TtsStyle[] = ['highlight', 'underline', 'squiggly', 'strikethrough', 'outline'];

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** Drops the rectangles lying over reading-aid readings. */
export function withoutReadingRects<R extends Box>(rects: readonly R[], rtBoxes: readonly Box[]): R[] {
  return rects.filter(
    (r) =>
      !rtBoxes.some(
        (b) => r.top >= b.top - 1.5 && r.bottom <= b.bottom + 1.5 && r.left < b.right + 1 && r.right > b.left - 1,
      ),
  );
}

/** The sub-range of `range` from character `start` to `end` of its text. */
export function subRange(range: Range, start: number, end: number): Range | null {
  if (!(start < end) || start < 0) return null;
  let root: Node = range.commonAncestorContainer;
  if (root.nodeType === 3 && root.parentNode) root = root.parentNode;
  const doc = root.ownerDocument as Document;
  const walker = doc.createTreeWalker(root, 0x4);
  const pieces: { node: Text; from: number; to: number }[] = [];
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    if (!range.intersectsNode(n)) continue;
    const text = n as Text;
    const from = text === range.startContainer ? range.startOffset : 0;
    const to = text === range.endContainer ? range.endOffset : text.data.length;
    if (to > from) pieces.push({ node: text, from, to });
  }
  let sum = 0;
  let s: [Text, number] | null = null;
  let e: [Text, number] | null = null;
  for (const p of pieces) {
    const len = p.to - p.from;
    if (!s && start < sum + len) s = [p.node, p.from + start - sum];
    if (!e && end <= sum + len) e = [p.node, p.from + end - sum];
    sum += len;
  }
  if (!s || !e) return null;
  try {
    const r = doc.createRange();
    r.setStart(...s);
    r.setEnd(...e);
    return r;
  } catch {
    return null;
  }
}

export class ReadAloud implements TtsBridge {
  private tts: TTS | null = null;
  private style: TtsStyle = 'highlight';
  private color = TTS_DEFAULT_COLOR;
  private range: Range | null = null;
  private drawn: Range | null = null;

  constructor(private host: BridgeHost) {}

  async init(style?: TtsStyle, color?: string): Promise<void> {
    this.setStyle(style, color);
    this.tts = null;
    this.range = null;
    const content = this.host.contents()[0];
    if (!content) return;
    const { TTS } = await import('foliate-js/tts.js');
    this.tts = new TTS(
      content.doc,
      makeTextWalker(ttsNodeFilter, { pruneFragments: true }),
      (range: Range) => this.onSentence(range),
      'sentence',
    );
  }

  private setStyle(style?: unknown, color?: unknown) {
    this.style = STYLES.includes(style as TtsStyle) ? (style as TtsStyle) : 'highlight';
    this.color = typeof color === 'string' && color ? color : TTS_DEFAULT_COLOR;
  }

  private overlayer(): Overlayer | null {
    const doc = this.tts?.doc;
    const contents = this.host.contents();
    return (contents.find((c) => c.doc === doc && c.overlayer) ?? contents.find((c) => c.overlayer))?.overlayer ?? null;
  }

  private draw(range: Range) {
    const overlayer = this.overlayer();
    if (!overlayer) return;
    const rts = Array.from(
      range.commonAncestorContainer.ownerDocument?.querySelectorAll(`rt, [${READING_AID_RT_ATTR}]`) ?? [],
    )
      .filter((rt) => range.intersectsNode(rt))
      .map((rt) => rt.getBoundingClientRect());
    const base = DRAWERS[this.style];
    overlayer.remove(TTS_OVERLAY_KEY);
    overlayer.add(TTS_OVERLAY_KEY, range, (rects: OverlayRect[], opts) => base(withoutReadingRects(rects, rts), opts), {
      color: this.color,
    });
    this.drawn = range;
  }

  private onSentence(range: Range) {
    this.range = range;
    try {
      this.draw(range);
      void this.host.scrollToAnchor(range);
    } catch {
      // A sentence that cannot be drawn is still spoken.
    }
  }

  start = () => this.tts?.start();
  next = () => this.tts?.next();
  prev = () => this.tts?.prev();

  fromCurrent(): string | undefined {
    const range = this.host.lastRange();
    if (this.tts && range && range.startContainer.ownerDocument === this.tts.doc)
      return this.tts.from(range) ?? this.tts.start();
    return this.tts?.start();
  }

  setMark(name: string): void {
    this.tts?.setMark(name);
  }

  setWord(start: number, end: number): void {
    if (!this.range) return;
    const sub = subRange(this.range, start, end);
    if (sub) this.draw(sub);
  }

  setHighlight(style: TtsStyle, color: string): void {
    this.setStyle(style, color);
    if (this.drawn) this.draw(this.drawn);
  }

  removeHighlight(): void {
    this.overlayer()?.remove(TTS_OVERLAY_KEY);
    this.drawn = null;
  }

  scrollToCurrent(): void {
    if (this.range) void this.host.scrollToAnchor(this.range);
  }

  currentIndex = () => this.host.currentIndex();
  get sectionCount() {
    return this.host.sectionCount;
  }
  goToSection = (index: number) => this.host.goTo(index);
  get bookLang() {
    return this.host.lang;
  }
}
