// The engine in front of the renderer: it owns the paginator (or the
// fixed-layout renderer), turns its events into ours, keeps the progress
// model, and knows which section documents are on screen.

import { Overlayer } from 'foliate-js/overlayer.js';
import { cfiFor, isCfi, keepRanges, resolveCfi } from './cfi';
import { NavigationError } from './errors';
import { SectionWeights } from './progress';
import { TocPlaces } from './tocPlaces';
import { offsetFromMiddle, scrolledVisiblePart, scrollToMiddleDistance } from './scrolledFlow';
import { LoadedSections } from './loadedSections';
import { lendLanguage, pageDirection } from './sectionLayout';
import type { RendererBook, ResolvedTarget } from './bookTypes';
import type { BookLocation, Relocation } from './types';

/** What the renderer reports with every position change. */
export interface RawRelocation {
  reason?: string;
  range?: Range | null;
  index: number;
  fraction?: number;
  size?: number;
}

export interface SectionContent {
  index: number;
  doc: Document;
  overlayer?: Overlayer;
}

/** The renderer element's calls that the engine uses. */
export interface RendererElement extends HTMLElement {
  open(book: RendererBook): void;
  goTo(target: ResolvedTarget | Promise<ResolvedTarget>): Promise<void>;
  next(distance?: number): Promise<void>;
  prev(distance?: number): Promise<void>;
  getContents(): { index?: number; doc: Document; overlayer?: Overlayer }[];
  setStyles?(styles: string): void;
  scrollToAnchor?(anchor: Range | Element, select?: boolean): Promise<void>;
  /** Lays the section out again and goes back to the range or element it is anchored to. */
  render?(): void;
  destroy(): void;
  /** The paginator's scrolled strip: whether it scrolls, where, and how long view and strip are. */
  readonly scrolled?: boolean;
  readonly start?: number;
  readonly size?: number;
  readonly viewSize?: number;
}

export interface EngineOptions {
  /** The book's language, lent to section documents that name none. */
  language?: string;
}

type Listener<T> = (payload: T) => void;

export interface EngineEvents {
  load: { doc: Document; index: number };
  relocate: { raw: RawRelocation; record: Relocation };
  overlayer: { doc: Document; index: number; overlayer: Overlayer };
  /** The text nodes of a displayed section changed; ranges made from it before are stale. */
  reshape: { doc: Document };
}

/** Whether the book's pages have a fixed layout rather than reflowing text. */
export const isPrePaginated = (book: RendererBook): boolean => book.rendition?.layout === 'pre-paginated';

export class BookEngine {
  readonly book: RendererBook;
  readonly isFixedLayout: boolean;
  readonly weights: SectionWeights;
  renderer!: RendererElement;
  lastRaw: RawRelocation | null = null;
  lastRecord: Relocation | null = null;
  /** Whether the reader imposes a writing mode, which overrides the book's page progression. */
  forcedWritingMode = false;
  private readonly language: string | undefined;
  private lastCfi: string | undefined;
  private toc: TocPlaces;
  private parent: HTMLElement | null = null;
  private setup: ((el: RendererElement) => void) | undefined;
  private sections = new LoadedSections();
  /** The last range the renderer was sent to, which it keeps to come back to after a new layout. */
  private anchorRange: Range | null = null;
  private fxlIndex = new WeakMap<Document, number>();
  private fxlTarget: number | null = null;
  // Navigations run one after another, and one that a later call has
  // replaced by the time its turn comes is skipped: the renderer mixes up
  // loads it is given at once, and a link's target resolves asynchronously,
  // so otherwise an earlier navigation could land after a later one.
  private navigations = 0;
  private navigating: Promise<void> = Promise.resolve();
  private listeners = new Map<keyof EngineEvents, Set<Listener<never>>>();
  // The renderer swallows a section that fails to load and shows nothing;
  // the failure is kept here so that the navigation can report it.
  private loadFailures = new Map<number, unknown>();

  constructor(book: RendererBook, options: EngineOptions = {}) {
    this.book = book;
    this.isFixedLayout = isPrePaginated(book);
    this.weights = new SectionWeights(book.sections);
    book.sections.forEach((section, index) => {
      const load = section.load.bind(section);
      section.load = async () => {
        try {
          return await load();
        } catch (error) {
          this.loadFailures.set(index, error);
          throw error;
        }
      };
    });
    this.language = options.language;
    this.toc = new TocPlaces(book);
  }

  on<E extends keyof EngineEvents>(event: E, fn: Listener<EngineEvents[E]>): () => void {
    let set = this.listeners.get(event);
    if (!set) {
      set = new Set();
      this.listeners.set(event, set);
    }
    set.add(fn as Listener<never>);
    return () => set.delete(fn as Listener<never>);
  }

  private emit<E extends keyof EngineEvents>(event: E, payload: EngineEvents[E]) {
    for (const fn of [...(this.listeners.get(event) ?? [])]) (fn as Listener<EngineEvents[E]>)(payload);
  }

  /** Loads the renderer module and creates its element inside `parent`. */
  async mount(parent: HTMLElement, setup?: (el: RendererElement) => void): Promise<void> {
    await this.toc.init();
    if (this.isFixedLayout) await import('foliate-js/fixed-layout.js');
    else await import('foliate-js/paginator.js');
    this.parent = parent;
    this.setup = setup;
    this.createRenderer();
  }

  private createRenderer() {
    const { book, parent, setup } = this;
    if (!parent) return;
    const el = document.createElement(this.isFixedLayout ? 'foliate-fxl' : 'foliate-paginator') as RendererElement;
    el.style.width = '100%';
    el.style.height = '100%';
    // A renderer replaced by `reopen` may still report a late scroll; only the current one speaks.
    el.addEventListener('load', (e) => el === this.renderer && this.onLoad((e as CustomEvent).detail));
    el.addEventListener('relocate', (e) => el === this.renderer && this.onRelocate((e as CustomEvent).detail));
    el.addEventListener('create-overlayer', (e) => {
      if (el !== this.renderer) return;
      const { doc, index, attach } = (e as CustomEvent).detail as {
        doc: Document;
        index: number;
        attach: (o: Overlayer) => void;
      };
      const overlayer = new Overlayer(doc);
      attach(overlayer);
      this.emit('overlayer', { doc, index, overlayer });
    });
    setup?.(el);
    this.renderer = el;
    el.open(book);
    parent.append(el);
  }

  /**
   * Replaces the renderer by a fresh one at the same place. The paginator
   * reads a section's direction only when it loads it, so a new writing mode
   * needs the section loaded anew.
   */
  async reopen(at: BookLocation = this.lastCfi ?? this.currentIndex()): Promise<void> {
    const old = this.renderer;
    try {
      old.destroy();
    } catch {
      // A renderer that never displayed a section has nothing to tear down.
    }
    old.remove();
    this.createRenderer();
    await this.goTo(at);
  }

  private onLoad({ doc, index }: { doc: Document; index: number }) {
    lendLanguage(doc, this.language);
    if (this.isFixedLayout) this.fxlIndex.set(doc, index);
    else this.sections.loaded(doc);
    this.emit('load', { doc, index });
    if (!this.isFixedLayout) this.sections.laidOut(doc);
  }

  /** The section document on screen (the first of a spread). */
  private shownDoc(): Document | undefined {
    return this.contents()[0]?.doc;
  }

  /** Which way pages progress on screen: the side `next` turns to is the opposite. */
  get dir(): 'ltr' | 'rtl' {
    if (this.isFixedLayout) return this.book.dir === 'rtl' ? 'rtl' : 'ltr';
    return pageDirection(this.sections.layoutOf(this.shownDoc()), this.book.dir, this.forcedWritingMode);
  }

  /** Whether new styles changed the direction the displayed section was laid out in. */
  directionChanged(): boolean {
    return this.sections.directionChanged(this.shownDoc());
  }

  private onRelocate(raw: RawRelocation) {
    // The fixed-layout renderer reports the right-hand page of a spread even
    // when we asked for the left one; keep the page we went to.
    if (this.isFixedLayout && this.fxlTarget !== null) {
      if (this.contents().some((c) => c.index === this.fxlTarget)) raw = { ...raw, index: this.fxlTarget };
      this.fxlTarget = null;
    }
    // The scrolled strip reports no visible part; it is the view over the strip.
    const { renderer } = this;
    if (raw.size === undefined && renderer?.scrolled)
      raw = {
        ...raw,
        size: scrolledVisiblePart({
          start: renderer.start ?? 0,
          size: renderer.size ?? 0,
          viewSize: renderer.viewSize ?? 0,
        }),
      };
    this.lastRaw = raw;
    const record = this.relocationRecord(raw);
    this.lastCfi = record.cfi;
    this.lastRecord = record;
    this.emit('relocate', { raw, record });
  }

  relocationRecord(raw: RawRelocation): Relocation {
    const p = this.weights.progress(raw.index, raw.fraction ?? 0, raw.size ?? 0);
    const record: Relocation = {
      fraction: Number.isFinite(p.fraction) ? p.fraction : 0,
      section: p.section,
      location: p.location,
    };
    try {
      record.cfi = cfiFor(this.book, raw.index, raw.range);
    } catch {
      // A range the CFI code cannot walk leaves the position without a CFI.
    }
    const { label, href } = this.toc.at(raw.index, raw.range);
    if (label !== undefined) record.tocLabel = label;
    if (href !== undefined) record.tocHref = href;
    return record;
  }

  tocLabelOf(index: number): string {
    return this.toc.at(index).label ?? '';
  }

  /** Section documents on screen, with their indices. */
  contents(): SectionContent[] {
    if (!this.renderer) return [];
    const out: SectionContent[] = [];
    for (const c of this.renderer.getContents()) {
      if (!c.doc) continue;
      const index = c.index ?? this.fxlIndex.get(c.doc);
      if (index === undefined || index < 0) continue;
      out.push(c.overlayer ? { index, doc: c.doc, overlayer: c.overlayer } : { index, doc: c.doc });
    }
    return out;
  }

  currentIndex(): number {
    return this.lastRaw?.index ?? this.contents()[0]?.index ?? 0;
  }

  /** The displayed document holding the start of the last relocation's range. */
  currentContent(): SectionContent | null {
    const range = this.lastRaw?.range;
    const all = this.contents();
    if (range)
      return all.find((c) => c.doc === range.startContainer.ownerDocument || c.doc === range.startContainer) ?? null;
    return null;
  }

  private isSectionIndex(index: number): boolean {
    return Number.isInteger(index) && index >= 0 && index < this.book.sections.length;
  }

  /** The book's answer for `target`, which may throw; null for what names no place. */
  private locate(target: BookLocation): ResolvedTarget | null | Promise<ResolvedTarget | null> {
    if (typeof target === 'number') return { index: target };
    if (typeof target === 'string')
      return isCfi(target) ? resolveCfi(this.book, target) : this.book.resolveHref(target);
    if (!target || !Number.isFinite(target.fraction)) return null;
    const [index, within] = this.weights.locate(target.fraction);
    return { index, anchor: within };
  }

  /**
   * Where `target` is in the book, or null when the book has no such place.
   * Rejects with a NavigationError when the book fails to resolve it.
   */
  async resolveNavigation(target: BookLocation): Promise<ResolvedTarget | null> {
    let resolved: ResolvedTarget | null;
    try {
      resolved = await this.locate(target);
    } catch (cause) {
      throw new NavigationError(target, cause);
    }
    return resolved && this.isSectionIndex(resolved.index) ? resolved : null;
  }

  /** Scrolls to `anchor`, selecting it when asked; the renderer comes back to it after a new layout. */
  scrollToAnchor(anchor: Range | Element, select?: boolean): Promise<void> {
    if ('startContainer' in anchor) this.anchorRange = anchor;
    return this.renderer.scrollToAnchor?.(anchor, select) ?? Promise.resolve();
  }

  /**
   * Runs a change to the text nodes of section document `doc` (painting or
   * removing readings), keeping the reading position, the selection and the
   * drawn overlays on the same text, and the page on the text it showed.
   */
  reshape(doc: Document, change: () => void): void {
    const sel = doc.getSelection?.();
    const selected = sel?.rangeCount ? sel.getRangeAt(0) : null;
    const ranges = [this.lastRaw?.range, this.anchorRange, selected].filter((r): r is Range => !!r);
    keepRanges(doc, ranges, change);
    // Some engines hand out a copy of the selection's range.
    if (selected && sel && (sel.rangeCount === 0 || sel.getRangeAt(0) !== selected)) {
      sel.removeAllRanges();
      sel.addRange(selected);
    }
    this.emit('reshape', { doc });
    if (this.contents().some((c) => c.doc === doc)) this.renderer?.render?.();
  }

  /** Goes to `target`; null when the book has no such place. Rejects with a NavigationError when it cannot be resolved. */
  async goTo(target: BookLocation): Promise<ResolvedTarget | null> {
    const navigation = ++this.navigations;
    const resolved = await this.resolveNavigation(target);
    if (!resolved) return null;
    const turn = this.navigating.then(async () => {
      if (navigation !== this.navigations) return;
      if (this.isFixedLayout) this.fxlTarget = resolved.index;
      await this.show(this.anchoring(resolved));
    });
    this.navigating = turn.catch(() => {});
    await turn;
    return resolved;
  }

  /** `target` with its anchor noted as the range the renderer keeps to. */
  private anchoring(target: ResolvedTarget): ResolvedTarget {
    const { anchor } = target;
    if (typeof anchor !== 'function') return target;
    return {
      ...target,
      anchor: (doc) => {
        const made = anchor(doc);
        this.anchorRange = made && typeof made === 'object' && 'startContainer' in made ? made : null;
        return made;
      },
    };
  }

  /** Like `goTo`, but a navigation error goes to `report`; true when it went. */
  async goToOrReport(target: BookLocation, report: (error: NavigationError) => void): Promise<boolean> {
    try {
      return (await this.goTo(target)) !== null;
    } catch (error) {
      if (!(error instanceof NavigationError)) throw error;
      report(error);
      return false;
    }
  }

  /** The body-text landmark, else the first linear section. */
  async goToTextStart(report: (error: NavigationError) => void): Promise<void> {
    const landmark = this.book.landmarks?.find((m) => m.type?.includes('bodymatter') || m.type?.includes('text'));
    if (landmark?.href && (await this.goToOrReport(landmark.href, report))) return;
    const first = this.book.sections.findIndex((s) => s.linear !== 'no');
    await this.show({ index: Math.max(0, first) });
  }

  /** Has the renderer show `target`, rejecting with the reason when its section cannot be loaded. */
  private async show(target: ResolvedTarget): Promise<void> {
    this.loadFailures.delete(target.index);
    try {
      await this.settling(() => this.renderer.goTo(target));
    } catch (error) {
      throw this.loadFailures.get(target.index) ?? error;
    }
    if (this.loadFailures.has(target.index)) throw this.loadFailures.get(target.index);
  }

  /** Runs a move of the renderer; when it loaded a section, waits for that section's layout to settle too. */
  private settling(move: () => Promise<void>): Promise<void> {
    return this.sections.settling(move, () => this.shownDoc());
  }

  /** The next page, or screen in the scrolled flow; resolves once it is laid out. */
  next(distance?: number): Promise<void> {
    return this.settling(() => this.renderer.next(distance));
  }

  /** The previous page or screen, as `next`. */
  prev(distance?: number): Promise<void> {
    return this.settling(() => this.renderer.prev(distance));
  }

  /**
   * Scrolls `el` of a displayed section to the middle of the view; a
   * paginated view turns to the page that shows it.
   */
  async scrollToMiddle(el: Element): Promise<void> {
    const { renderer } = this;
    if (!renderer.scrolled) return renderer.scrollToAnchor?.(el);
    const vertical = !!this.sections.layoutOf(el.ownerDocument)?.vertical;
    const distance = scrollToMiddleDistance(offsetFromMiddle(el, renderer, vertical), {
      start: renderer.start ?? 0,
      size: renderer.size ?? 0,
      viewSize: renderer.viewSize ?? 0,
    });
    if (distance > 0) await this.next(distance);
    else if (distance < 0) await this.prev(-distance);
  }

  /**
   * Has section `index` read as HTML from now on despite errors in its
   * markup, and loads it anew when it is on screen; false for a section
   * that cannot be read so.
   */
  async showLeniently(index: number): Promise<boolean> {
    const section = this.book.sections[index];
    if (!section?.showLeniently) return false;
    section.showLeniently();
    // The renderer loads a section only when it moves to another one.
    if (this.contents().some((c) => c.index === index)) await this.reopen(index);
    return true;
  }

  async createDocument(index: number): Promise<Document | null> {
    const section = this.book.sections[index];
    if (!section?.createDocument) return null;
    try {
      return await section.createDocument();
    } catch {
      return null;
    }
  }

  destroy() {
    this.listeners.clear();
    try {
      this.renderer?.destroy();
    } catch {
      // A renderer that never displayed a section has nothing to tear down.
    }
    this.renderer?.remove();
  }
}
