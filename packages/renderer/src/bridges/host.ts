// What a bridge needs from the open book, and the section bookkeeping that
// the vocabulary, reading-aid, gloss and translation bridges share.

import type { SectionContent } from '../engine';

export interface BridgeHost {
  contents(): SectionContent[];
  /** The displayed section holding the start of the last relocation's range. */
  currentContent(): SectionContent | null;
  lastRange(): Range | null;
  onLoad(fn: (doc: Document, index: number) => void): () => void;
  onRelocate(fn: () => void): () => void;
  next(): Promise<void>;
  prev(): Promise<void>;
  scrollToAnchor(anchor: Range | Element): Promise<void>;
  /** Brings `el` to the middle of a scrolled view, or turns to its page. */
  scrollToMiddle(el: Element): Promise<void>;
  /** Runs a change to a displayed section's text nodes, keeping positions on the same text. */
  reshape(doc: Document, change: () => void): void;
  goTo(index: number): Promise<void>;
  sectionCount: number;
  currentIndex(): number;
  lang: string;
}

export interface SectionEntry {
  index: number;
  doc: Document;
}

export function addStyle(doc: Document, id: string, css: string): void {
  let el = doc.getElementById(id);
  if (!el) {
    el = doc.createElement('style');
    el.id = id;
    (doc.head ?? doc.documentElement).append(el);
  }
  if (el.textContent !== css) el.textContent = css;
}

export function removeStyle(doc: Document, id: string): void {
  doc.getElementById(id)?.remove();
}

/** The runs a section announces to its driver: each text node's index and text. */
export const runsOf = (runs: readonly Text[]) => runs.map((n, runIndex) => ({ runIndex, text: n.data }));

export interface TrackerHooks<E extends SectionEntry> {
  setup(doc: Document, index: number): E | null;
  /** Told once the entry is stored, so what it calls back may paint the section at once. */
  ready?(entry: E): void;
  reset(entry: E): void;
  onReset?(index: number): void;
  onCurrent?(index: number | null): void;
  onRelocate?(): void;
}

/** Follows the renderer's section documents: one entry per displayed section. */
export class SectionTracker<E extends SectionEntry> {
  readonly entries = new Map<number, E>();
  private unsubscribe: (() => void)[] = [];

  constructor(
    private host: BridgeHost,
    private hooks: TrackerHooks<E>,
  ) {}

  get observing(): boolean {
    return this.unsubscribe.length > 0;
  }

  observe(): void {
    if (!this.observing) {
      this.unsubscribe.push(
        this.host.onLoad((doc, index) => this.onLoad(doc, index)),
        this.host.onRelocate(() => {
          this.reportCurrent();
          this.hooks.onRelocate?.();
        }),
      );
    }
    for (const { doc, index } of this.host.contents()) this.setupSection(doc, index);
    this.reportCurrent();
  }

  setupSection(doc: Document, index: number): void {
    const existing = this.entries.get(index);
    if (existing?.doc === doc) return;
    if (existing) this.resetEntry(existing);
    const entry = this.hooks.setup(doc, index);
    if (!entry) return;
    this.entries.set(index, entry);
    this.hooks.ready?.(entry);
  }

  private onLoad(doc: Document, index: number) {
    this.setupSection(doc, index);
    const shown = new Set(this.host.contents().map((c) => c.doc));
    shown.add(doc);
    for (const entry of [...this.entries.values()]) if (!shown.has(entry.doc)) this.resetEntry(entry);
    this.reportCurrent();
  }

  reportCurrent(): void {
    this.hooks.onCurrent?.(this.host.currentContent()?.index ?? null);
  }

  resetEntry(entry: E): void {
    try {
      this.hooks.reset(entry);
    } finally {
      this.entries.delete(entry.index);
      this.hooks.onReset?.(entry.index);
    }
  }

  teardown(): void {
    for (const off of this.unsubscribe) off();
    this.unsubscribe = [];
    for (const entry of [...this.entries.values()]) this.resetEntry(entry);
  }
}

/** Replaces every element matching `selector` by its first child (the base text). */
export function unwrapRuby(doc: Document, selector: string): void {
  const list = Array.from(doc.querySelectorAll(selector));
  if (!list.length) return;
  const parents = new Set<ParentNode>();
  for (const ruby of list) if (ruby.parentNode) parents.add(ruby.parentNode);
  for (const parent of parents) {
    const children = Array.from(parent.childNodes);
    // A block of painted text goes back as one text node in one change: the
    // engine updates every live range on each removal, so a removal per ruby
    // is slow in a long painted paragraph.
    if (children.every((n) => n.nodeType === 3 || (n.nodeType === 1 && (n as Element).matches(selector)))) {
      const text = children
        .map((n) => (n.nodeType === 3 ? (n as Text).data : (n.firstChild?.textContent ?? '')))
        .join('');
      parent.replaceChildren(doc.createTextNode(text));
      continue;
    }
    for (const ruby of children) {
      if (ruby.nodeType !== 1 || !(ruby as Element).matches(selector)) continue;
      const base = ruby.firstChild;
      if (base) (ruby as Element).replaceWith(base);
      else (ruby as Element).remove();
    }
  }
  (doc.body ?? doc.documentElement).normalize();
}
