// Text of sections read from freshly created, never displayed documents:
// leaf blocks, CFIs of spans within them, and whole-section text.

import { EXTRACT_RUNS, blockOwnText, blockSpanRange, blockTextNodes, leafBlocks, textRuns } from './blocks';
import { withStepIndex } from './logicalText';
import { cfiFor } from './cfi';
import type { RendererBook } from './bookTypes';
import type { BlockSpan } from './types';

const MAX_SPANS = 100_000;

async function sectionDocument(book: RendererBook, index: number): Promise<Document | null> {
  const section = book.sections[index];
  if (!section?.createDocument) return null;
  try {
    return (await section.createDocument()) ?? null;
  } catch {
    return null;
  }
}

export async function extractSectionBlocks(book: RendererBook, index: number): Promise<string[]> {
  const doc = await sectionDocument(book, index);
  if (!doc) return [];
  try {
    return leafBlocks(doc).map(blockOwnText);
  } catch {
    return [];
  }
}

export async function cfisForSection(
  book: RendererBook,
  index: number,
  spans: readonly BlockSpan[],
): Promise<(string | null)[]> {
  const list = Array.isArray(spans) ? spans.slice(0, MAX_SPANS) : [];
  const doc = await sectionDocument(book, index);
  if (!doc) return list.map(() => null);
  const blocks = leafBlocks(doc);
  // Many spans fall in one block: its text nodes are listed once.
  const textNodes = new Map<Element, Text[]>();
  const nodesOf = (block: Element) => {
    const known = textNodes.get(block);
    if (known) return known;
    const nodes = blockTextNodes(block);
    textNodes.set(block, nodes);
    return nodes;
  };
  return withStepIndex(() =>
    list.map((span) => {
      const block = Number.isInteger(span?.blockIndex) ? blocks[span.blockIndex] : undefined;
      if (!block) return null;
      const range = blockSpanRange(block, span.start, span.end, nodesOf(block));
      if (!range) return null;
      try {
        return cfiFor(book, index, range);
      } catch {
        return null;
      }
    }),
  );
}

/** For each section that can be read, its text runs joined with line breaks. */
export async function* extractText(book: RendererBook): AsyncGenerator<string> {
  for (let index = 0; index < book.sections.length; index++) {
    const doc = await sectionDocument(book, index);
    if (!doc) continue;
    yield textRuns(doc, EXTRACT_RUNS)
      .map((n) => n.data)
      .join('\n');
  }
}

export async function getBookCover(book: RendererBook): Promise<Blob | null> {
  try {
    const cover = await book.getCover?.();
    return cover instanceof Blob && cover.size > 0 ? cover : null;
  } catch {
    return null;
  }
}
