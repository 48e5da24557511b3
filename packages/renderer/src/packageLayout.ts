// What a reflowable book's package asks of each section's layout: its
// reading mode (rendition:flow, the section's own or the book's) and whether
// its pages may be set side by side (rendition:spread "none" asks for one
// column). The reader follows both, section by section, until the caller
// chooses the setting itself, at opening or later.

import type { RendererBook } from './bookTypes';
import type { RendererElement } from './engine';
import { clampColumnCount } from './layoutConfig';
import { flowOf } from './spineRendition';
import type { Flow, LayoutConfig, PartialLayoutConfig } from './types';

export interface PackageLayout {
  /** The flow the package asks for: the book's, or at `index` the section's own, else the book's. */
  requestedFlow(index?: number): Flow | null;
  /** `config` with the book's flow where the caller has not chosen one. */
  opening(config: LayoutConfig): LayoutConfig;
  /** Notes what the caller chose in `partial`; the package no longer overrides it. */
  choose(partial: PartialLayoutConfig | undefined): void;
  /** Sets on the renderer what the package asks for section `index`, over `config`. */
  apply(el: RendererElement, index: number, config: LayoutConfig): void;
}

export function packageLayout(book: RendererBook): PackageLayout {
  const bookFlow = flowOf(book.rendition?.flow);
  const flowAt = (index: number): Flow | null => flowOf(book.sections[index]?.rendition?.flow) ?? bookFlow;
  let flowChosen = false;
  let columnsChosen = false;
  const set = (el: RendererElement, name: string, value: string) => {
    if (el.getAttribute(name) !== value) el.setAttribute(name, value);
  };
  return {
    requestedFlow: (index) => (index === undefined ? bookFlow : flowAt(index)),
    opening: (config) => (flowChosen || !bookFlow ? config : { ...config, flow: bookFlow }),
    choose(partial) {
      if (partial?.flow !== undefined) flowChosen = true;
      if (partial?.maxColumnCount !== undefined) columnsChosen = true;
    },
    apply(el, index, config) {
      if (!flowChosen) set(el, 'flow', flowAt(index) ?? config.flow);
      if (!columnsChosen) {
        const alone = book.sections[index]?.rendition?.spread === 'none';
        set(el, 'max-column-count', alone ? '1' : String(clampColumnCount(config.maxColumnCount)));
      }
    },
  };
}
