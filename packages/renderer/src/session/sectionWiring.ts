// What every displayed section document gets when it loads: the caller's
// hook, link handling, and pointer input. Its listeners leave with it.

import { cfiFor } from '../cfi';
import type { BookEngine } from '../engine';
import type { NavigationError } from '../errors';
import { SHOW_ANYWAY_ATTR } from '../markers';
import { attachSectionInput } from '../sectionInput';
import type { OpenBookOptions } from '../types';
import type { BookEmitter } from './events';

const SAFE_EXTERNAL = /^(https?|mailto):/i;
const XLINK_NS = 'http://www.w3.org/1999/xlink';

/** The link a click landed in: HTML anchors and image-map areas, and SVG anchors with either kind of href. */
function linkTarget(target: EventTarget | null): string | null {
  const link = (target as Element | null)?.closest?.('a, area');
  return link?.getAttribute('href') ?? link?.getAttributeNS(XLINK_NS, 'href') ?? null;
}

export interface SectionWiring {
  engine: BookEngine;
  events: BookEmitter;
  options: OpenBookOptions;
  locale: string;
  reportNavigationError(error: NavigationError): void;
  /** Ends with the book: every section's listeners go with it. */
  lifetime: AbortSignal;
}

/** Links inside the book navigate in it; outside links go to the caller's opener when safe. */
function handleLinks(wiring: SectionWiring, doc: Document, index: number, signal: AbortSignal) {
  const { engine, events, options } = wiring;
  const { book } = engine;
  doc.addEventListener(
    'click',
    (e) => {
      const written = linkTarget(e.target);
      if (written === null) return;
      e.preventDefault();
      const href = book.sections[index]?.resolveHref?.(written) ?? written;
      if (book.isExternal?.(href)) {
        events.emit('external-link', written);
        if (SAFE_EXTERNAL.test(href)) options.openExternal?.(href);
      } else {
        events.emit('link', href);
        void engine.goToOrReport(href, wiring.reportNavigationError);
      }
    },
    { signal },
  );
}

/** The page reporting markup errors offers to show the section anyway; scripts are off there, so we listen. */
function handleShowAnyway(engine: BookEngine, doc: Document, index: number, signal: AbortSignal) {
  const button = doc.querySelector(`[${SHOW_ANYWAY_ATTR}]`);
  button?.addEventListener('click', () => void engine.showLeniently(index), { signal, once: true });
}

export function wireSections(wiring: SectionWiring): void {
  const { engine, events, options, locale, lifetime } = wiring;
  let sectionAborts = new Map<Document, AbortController>();
  engine.on('load', ({ doc, index }) => {
    events.emit('load', index);
    try {
      options.onSectionLoad?.(doc, index);
    } catch {
      // The caller's hook may fail; the section is instrumented regardless.
    }
    const controller = new AbortController();
    lifetime.addEventListener('abort', () => controller.abort(), { once: true });
    sectionAborts.get(doc)?.abort();
    sectionAborts.set(doc, controller);
    handleLinks(wiring, doc, index, controller.signal);
    handleShowAnyway(engine, doc, index, controller.signal);
    attachSectionInput(
      doc,
      {
        locale,
        viewBox: () => options.container.getBoundingClientRect(),
        cfiOf: (range) => cfiFor(engine.book, index, range),
        emitSelection: (r) => events.emit('selection', r),
        emitTap: (r) => events.emit('tap', r),
      },
      controller.signal,
    );
    // Documents that left the screen take their listeners with them.
    const shown = new Set(engine.contents().map((c) => c.doc));
    shown.add(doc);
    for (const [d, c] of sectionAborts) if (!shown.has(d)) c.abort();
    sectionAborts = new Map([...sectionAborts].filter(([d]) => shown.has(d)));
  });
}
