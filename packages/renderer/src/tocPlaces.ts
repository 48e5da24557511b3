// Which table-of-contents item holds a position, for relocation records and
// search result labels. A book whose contents cannot be mapped has none.

import { TOCProgress } from 'foliate-js/progress.js';
import type { RendererBook } from './bookTypes';

export class TocPlaces {
  private toc = new TOCProgress();
  private ready = false;
  private started: Promise<void> | null = null;

  constructor(private book: RendererBook) {}

  /** Maps the book's contents once; later calls wait for the same work. */
  init(): Promise<void> {
    this.started ??= this.map();
    return this.started;
  }

  private async map() {
    const { book } = this;
    if (!book.splitTOCHref || !book.getTOCFragment) return;
    try {
      await this.toc.init({
        toc: book.toc ?? [],
        ids: book.sections.map((s) => s.id),
        splitHref: book.splitTOCHref.bind(book),
        getFragment: book.getTOCFragment.bind(book),
      });
      this.ready = true;
    } catch {
      this.ready = false;
    }
  }

  /** The item holding `range` of section `index` (its start, without a range). */
  at(index: number, range?: Range | null): { label?: string; href?: string } {
    if (!this.ready) return {};
    try {
      const item = this.toc.getProgress(index, range ?? null);
      const out: { label?: string; href?: string } = {};
      if (typeof item?.label === 'string') out.label = item.label;
      if (typeof item?.href === 'string') out.href = item.href;
      return out;
    } catch {
      return {};
    }
  }
}
