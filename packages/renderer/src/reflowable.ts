// Reflowable books (EPUB and the other paginated text formats): text laid
// out by the paginator under the reader's layout settings, with word
// selection and text extraction.

import type { RendererBook } from './bookTypes';
import type { RendererElement } from './engine';
import { buildLayoutStyleSheet, layoutAttributes, mergeLayoutConfig, resolveLayoutConfig } from './layoutConfig';
import { bookHandle, createBookSession, startBookSession } from './session/bookSession';
import { noComicPages, noPageTools, noPdfPages } from './session/inertParts';
import { wordSelection } from './session/wordSelection';
import { fitFixedPages } from './fittedPages';
import { flowOf } from './spineRendition';
import { cfisForSection, extractSectionBlocks, extractText } from './textExtraction';
import type { BookHandle, Flow, LayoutConfig, OpenBookOptions } from './types';

function applyAttributes(el: HTMLElement, attrs: Record<string, string | null>) {
  for (const [name, value] of Object.entries(attrs)) {
    if (value === null) el.removeAttribute(name);
    else el.setAttribute(name, value);
  }
}

/**
 * The flow the package asks for at each section, the book's where a section
 * says nothing, and whether the reader still follows it: until the caller
 * chooses a flow.
 */
function packageFlow(book: RendererBook, chosen: boolean) {
  const bookFlow = flowOf(book.rendition?.flow);
  return {
    chosen,
    book: bookFlow,
    at: (index: number): Flow | null => flowOf(book.sections[index]?.rendition?.flow) ?? bookFlow,
  };
}

export async function openReflowableBook(book: RendererBook, options: OpenBookOptions): Promise<BookHandle> {
  const flows = packageFlow(book, options.config?.flow !== undefined);
  let config: LayoutConfig = resolveLayoutConfig(options.config);
  if (!flows.chosen && flows.book) config = { ...config, flow: flows.book };
  const session = createBookSession(book, options);
  const { engine } = session;
  const words = wordSelection(session);
  fitFixedPages(engine, book);
  /** Sets the flow of section `index` on the renderer while the package's flows are followed. */
  const followFlow = (el: RendererElement, index: number) => {
    if (flows.chosen) return;
    const flow = flows.at(index) ?? config.flow;
    if (el.getAttribute('flow') !== flow) el.setAttribute('flow', flow);
  };
  // The paginator lays a section out in the flow it finds when it has loaded
  // it, so the section's own flow is set as it starts loading it.
  book.sections.forEach((section, index) => {
    const load = section.load.bind(section);
    section.load = () => {
      if (engine.renderer) followFlow(engine.renderer, index);
      return load();
    };
  });
  const applyConfig = (el: RendererElement) => {
    engine.forcedWritingMode = config.writingMode !== 'auto';
    applyAttributes(el, layoutAttributes(config));
    if (engine.renderer === el) followFlow(el, engine.currentIndex());
    el.setStyles?.(buildLayoutStyleSheet(config));
  };
  await startBookSession(session, { setup: applyConfig });

  return bookHandle(session, {
    isFixedLayout: false,
    onClearSelection: () => words.forget(),
    parts: {
      async setConfig(partial) {
        if (partial.flow !== undefined) flows.chosen = true;
        config = mergeLayoutConfig(config, partial);
        applyConfig(engine.renderer);
        // The paginator keeps the direction a section loaded with.
        if (engine.directionChanged()) await engine.reopen();
      },
      requestedFlow: (index) => (index === undefined ? flows.book : flows.at(index)),
      selectReadingWord: () => words.selectReadingWord(),
      stepWordCursor: (dir) => words.step(dir),
      extractText: () => extractText(book),
      extractSectionBlocks: (index = engine.currentIndex()) => extractSectionBlocks(book, index),
      cfisForSection: (index, spans) => cfisForSection(book, index, spans),
      ...noPageTools(),
      ...noComicPages(),
      ...noPdfPages(),
    },
  });
}
