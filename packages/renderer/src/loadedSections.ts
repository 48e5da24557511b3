// What the engine keeps of each section document the paginator loads: the
// direction it laid the section out in, which the paginator keeps until it
// loads the section again, and when it has measured the section again.

import { readSectionLayout, sameLayout, type SectionLayout } from './sectionLayout';

// The paginator measures a newly loaded section again at its first resize
// observation, a frame or more after the load, and once more when the
// section's fonts are ready; its page count can change each time, and each
// time it scrolls back to its anchor. A page that is not painting never
// observes; past this wait a navigation is over without it.
const MEASURE_WAIT_MS = 2000;

/** Resolves once the paginator has measured `doc` again after loading it. */
function firstMeasure(doc: Document): Promise<void> {
  const target = doc.body ?? doc.documentElement;
  if (!target || document.visibilityState === 'hidden') return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer);
      observer.disconnect();
      resolve();
    };
    // Both observers and font callbacks run in the order they were made,
    // and the paginator made its own before these.
    const observer = new ResizeObserver(() => {
      observer.disconnect();
      doc.fonts.ready.then(done, done);
    });
    const timer = setTimeout(done, MEASURE_WAIT_MS);
    observer.observe(target);
  });
}

export class LoadedSections {
  private count = 0;
  private layouts = new WeakMap<Document, SectionLayout | null>();
  private measured = new WeakMap<Document, Promise<void>>();

  /** `doc` was loaded; the paginator lays it out once its load listeners have run. */
  loaded(doc: Document): void {
    this.count++;
    this.measured.set(doc, firstMeasure(doc));
  }

  /** Called after the load listeners, when the paginator reads the direction of `doc`. */
  laidOut(doc: Document): void {
    this.layouts.set(doc, readSectionLayout(doc));
  }

  layoutOf(doc: Document | undefined): SectionLayout | null {
    return (doc && this.layouts.get(doc)) ?? null;
  }

  /** Whether new styles changed the direction `doc` was laid out in. */
  directionChanged(doc: Document | undefined): boolean {
    return !!doc && this.layouts.has(doc) && !sameLayout(this.layoutOf(doc), readSectionLayout(doc));
  }

  /** Runs a move of the renderer; when it loaded a section, also waits until the one `shown` is measured again. */
  async settling(move: () => Promise<void>, shown: () => Document | undefined): Promise<void> {
    const before = this.count;
    await move();
    if (this.count === before) return;
    const doc = shown();
    const measured = doc && this.measured.get(doc);
    if (measured) await measured;
  }
}
