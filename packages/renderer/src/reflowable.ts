// Reflowable books (EPUB and the other paginated text formats): text laid
// out by the paginator under the reader's layout settings, with word
// selection and text extraction.

import type { RendererBook } from './bookTypes';
import type { RendererElement } from './engine';
import { buildLayoutStyleSheet, layoutAttributes, mergeLayoutConfig, resolveLayoutConfig } from './layoutConfig';
import { bookHandle, createBookSession, startBookSession } from './session/bookSession';
import { noComicPages, noPageTools, noPdfPages } from './session/inertParts';
import { wordSelection } from './session/wordSelection';
import { cfisForSection, extractSectionBlocks, extractText } from './textExtraction';
import type { BookHandle, LayoutConfig, OpenBookOptions } from './types';

function applyAttributes(el: HTMLElement, attrs: Record<string, string | null>) {
  for (const [name, value] of Object.entries(attrs)) {
    if (value === null) el.removeAttribute(name);
    else el.setAttribute(name, value);
  }
}

export async function openReflowableBook(book: RendererBook, options: OpenBookOptions): Promise<BookHandle> {
  let config: LayoutConfig = resolveLayoutConfig(options.config);
  const session = createBookSession(book, options);
  const { engine } = session;
  const words = wordSelection(session);
  const applyConfig = (el: RendererElement) => {
    engine.forcedWritingMode = config.writingMode !== 'auto';
    applyAttributes(el, layoutAttributes(config));
    el.setStyles?.(buildLayoutStyleSheet(config));
  };
  await startBookSession(session, { setup: applyConfig });

  return bookHandle(session, {
    isFixedLayout: false,
    onClearSelection: () => words.forget(),
    parts: {
      async setConfig(partial) {
        config = mergeLayoutConfig(config, partial);
        applyConfig(engine.renderer);
        // The paginator keeps the direction a section loaded with.
        if (engine.directionChanged()) await engine.reopen();
      },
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
