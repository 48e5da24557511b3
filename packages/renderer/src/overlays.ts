// Overlays drawn over reflowable section documents: annotations, search hits
// and the locate flash. Fixed-layout pages have no overlay layer.

import { Overlayer } from 'foliate-js/overlayer.js';
import { DEFAULT_ANNOTATION_COLOR, normalizeAnnotationOverlay } from './annotations';
import { resolveCfi } from './cfi';
import type { BookEngine } from './engine';
import { LOCATE_COLOR, LOCATE_FLASH_MS, LOCATE_OVERLAY_KEY } from './markers';
import type { AnnotationOverlay, AnnotationStyle } from './types';

const SEARCH_PREFIX = 'ovra-search:';

export const DRAWERS: Record<AnnotationStyle | 'outline', typeof Overlayer.highlight> = {
  highlight: Overlayer.highlight,
  underline: Overlayer.underline,
  squiggly: Overlayer.squiggly,
  strikethrough: Overlayer.strikethrough,
  outline: Overlayer.outline,
};

export class OverlayManager {
  private annotations = new Map<string, AnnotationOverlay>();
  private searchHits = new Map<number, string[]>();
  private locateTimer: ReturnType<typeof setTimeout> | null = null;
  /** Counts `locate` calls: one that a later call overtook while it navigated draws nothing. */
  private locates = 0;
  private searches = 0;

  constructor(
    private engine: BookEngine,
    private onAnnotationClick: (cfi: string) => void,
  ) {}

  /** Called when the renderer makes an overlay layer for a section document. */
  attach(doc: Document, index: number, overlayer: Overlayer, signal: AbortSignal) {
    doc.addEventListener(
      'click',
      (e) => {
        const [key] = overlayer.hitTest(e);
        if (key && this.annotations.has(key)) this.onAnnotationClick(key);
      },
      { signal },
    );
    for (const a of this.annotations.values()) this.draw(a, index);
    for (const cfi of this.searchHits.get(index) ?? [])
      this.drawOn(index, SEARCH_PREFIX + cfi, cfi, DRAWERS.outline, {});
  }

  /** Draws again what lies on a section whose text nodes changed, from the CFIs. */
  redraw(doc: Document) {
    const index = this.engine.contents().find((c) => c.doc === doc && c.overlayer)?.index;
    if (index === undefined) return;
    for (const a of this.annotations.values()) this.draw(a, index);
    for (const cfi of this.searchHits.get(index) ?? [])
      this.drawOn(index, SEARCH_PREFIX + cfi, cfi, DRAWERS.outline, {});
  }

  private drawOn(
    index: number | null,
    key: string,
    cfi: string,
    draw: typeof Overlayer.highlight,
    options: Record<string, unknown>,
  ): Range | null {
    try {
      const { index: target, anchor } = resolveCfi(this.engine.book, cfi);
      if (index !== null && target !== index) return null;
      const content = this.engine.contents().find((c) => c.index === target && c.overlayer);
      if (!content?.overlayer) return null;
      const range = anchor(content.doc);
      content.overlayer.remove(key);
      content.overlayer.add(key, range, draw, options);
      return range;
    } catch {
      return null;
    }
  }

  private eraseAll(key: string) {
    for (const c of this.engine.contents()) c.overlayer?.remove(key);
  }

  private draw(a: AnnotationOverlay, index: number | null) {
    this.drawOn(index, a.cfi, a.cfi, DRAWERS[a.style], { color: a.color || DEFAULT_ANNOTATION_COLOR });
  }

  add(raw: AnnotationOverlay) {
    const a = normalizeAnnotationOverlay(raw);
    if (!a) return;
    this.annotations.set(a.cfi, a);
    this.draw(a, null);
  }

  remove(cfi: string) {
    this.annotations.delete(cfi);
    this.eraseAll(cfi);
  }

  setSearchHits(index: number, cfis: string[]) {
    this.searchHits.set(index, cfis);
    for (const cfi of cfis) this.drawOn(index, SEARCH_PREFIX + cfi, cfi, DRAWERS.outline, {});
  }

  clearSearch() {
    this.searches++;
    for (const cfis of this.searchHits.values()) for (const cfi of cfis) this.eraseAll(SEARCH_PREFIX + cfi);
    this.searchHits.clear();
  }

  /**
   * Starts a new search: the last one's hits leave the screen, and the hits
   * it still reports are not drawn. Returns whether a search is still the
   * latest, to check before drawing its hits.
   */
  newSearch(): () => boolean {
    this.clearSearch();
    const search = this.searches;
    return () => search === this.searches;
  }

  /** Navigates to `cfi` and flashes it; a new call cancels the previous erase. False when the book has no such place. */
  async locate(cfi: string): Promise<boolean> {
    const call = ++this.locates;
    const latest = () => call === this.locates;
    this.stopLocate();
    this.eraseAll(LOCATE_OVERLAY_KEY);
    const resolved = await this.engine.goTo(cfi);
    if (!resolved) return false;
    if (!latest()) return true;
    const range = this.drawOn(resolved.index, LOCATE_OVERLAY_KEY, cfi, DRAWERS.highlight, { color: LOCATE_COLOR });
    if (!range) return true;
    await this.engine.scrollToAnchor(range);
    if (!latest()) return true;
    this.stopLocate();
    this.locateTimer = setTimeout(() => {
      this.locateTimer = null;
      this.eraseAll(LOCATE_OVERLAY_KEY);
    }, LOCATE_FLASH_MS);
    return true;
  }

  stopLocate() {
    if (this.locateTimer) clearTimeout(this.locateTimer);
    this.locateTimer = null;
  }
}
