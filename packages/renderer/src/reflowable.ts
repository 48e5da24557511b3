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
import { packageLayout } from './packageLayout';
import { cfisForSection, extractSectionBlocks, extractText } from './textExtraction';
import type { BookHandle, LayoutConfig, OpenBookOptions } from './types';

function applyAttributes(el: HTMLElement, attrs: Record<string, string | null>) {
  for (const [name, value] of Object.entries(attrs)) {
    if (value === null) el.removeAttribute(name);
    else el.setAttribute(name, value);
  }
}

export async function openReflowableBook(book: RendererBook, options: OpenBookOptions): Promise<BookHandle> {
  const asked = packageLayout(book);
  asked.choose(options.config);
  let config: LayoutConfig = asked.opening(resolveLayoutConfig(options.config));
  const session = createBookSession(book, options);
  const { engine } = session;
  const words = wordSelection(session);
  fitFixedPages(engine, book);
  // The paginator lays a section out in the flow and columns it finds when
  // it has loaded it, so the section's own are set as it starts loading it.
  book.sections.forEach((section, index) => {
    const load = section.load.bind(section);
    section.load = () => {
      if (engine.renderer) asked.apply(engine.renderer, index, config);
      return load();
    };
  });
  const applyConfig = (el: RendererElement) => {
    engine.forcedWritingMode = config.writingMode !== 'auto';
    applyAttributes(el, layoutAttributes(config));
    if (engine.renderer === el) asked.apply(el, engine.currentIndex(), config);
    el.setStyles?.(buildLayoutStyleSheet(config));
  };
  await startBookSession(session, { setup: applyConfig });

  return bookHandle(session, {
    isFixedLayout: false,
    onClearSelection: () => words.forget(),
    parts: {
      async setConfig(partial) {
        asked.choose(partial);
        config = mergeLayoutConfig(config, partial);
        applyConfig(engine.renderer);
        // The paginator keeps the direction a section loaded with.
        if (engine.directionChanged()) await engine.reopen();
      },
      requestedFlow: (index) => asked.requestedFlow(index),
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
