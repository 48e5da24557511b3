// Keyboard word selection in reflowable text: a cursor on one word, kept
// across the relocations that the selection itself causes.

import { cfiFor } from '../cfi';
import { readableText } from '../logicalText';
import { rangeRect } from '../sectionInput';
import type { SelectionRecord } from '../types';
import { cursorRange, stepWord, wordFrom, type CursorWord } from '../wordCursor';
import type { BookSession } from './bookSession';

const CURSOR_KEEPING_REASONS = new Set(['navigation', 'selection', 'anchor']);

export interface WordSelection {
  /** Selects the first word of what is read now. */
  selectReadingWord(): SelectionRecord | null;
  /** Moves the selection to the next or previous word. */
  step(dir: 1 | -1): SelectionRecord | null;
  forget(): void;
}

export function wordSelection({ engine, events, locale }: BookSession): WordSelection {
  let cursor: (CursorWord & { doc: Document }) | null = null;
  engine.on('relocate', ({ raw }) => {
    if (!CURSOR_KEEPING_REASONS.has(raw.reason ?? '')) cursor = null;
  });

  const selectionRecord = (range: Range, index: number): SelectionRecord | null => {
    const text = readableText(range).trim();
    if (!text) return null;
    const rect = rangeRect(range);
    const cfi = cfiFor(engine.book, index, range);
    return rect ? { cfi, text, rect } : { cfi, text };
  };

  const selectWord = (found: CursorWord | null, doc: Document, index: number): SelectionRecord | null => {
    const range = found && cursorRange(doc, found);
    if (!found || !range) return null;
    const sel = doc.getSelection();
    sel?.removeAllRanges();
    sel?.addRange(range);
    void engine.scrollToAnchor(range, true);
    cursor = { ...found, doc };
    let record: SelectionRecord | null = null;
    try {
      record = selectionRecord(range, index);
    } catch {
      record = null;
    }
    if (record) events.emit('selection', record);
    return record;
  };

  const selectReadingWord = (): SelectionRecord | null => {
    const content = engine.currentContent() ?? engine.contents()[0];
    if (!content) return null;
    const range = engine.lastRaw?.range;
    const inDoc = range && range.startContainer.ownerDocument === content.doc;
    const body = content.doc.body ?? content.doc.documentElement;
    const found = inDoc
      ? wordFrom(content.doc, range.startContainer, range.startOffset, locale)
      : wordFrom(content.doc, body, 0, locale);
    return selectWord(found, content.doc, content.index);
  };

  return {
    selectReadingWord,
    step(dir) {
      if (!cursor?.parent.isConnected) return selectReadingWord();
      const content = engine.contents().find((c) => c.doc === cursor?.doc);
      if (!content) return selectReadingWord();
      return selectWord(stepWord(content.doc, cursor, dir === -1 ? -1 : 1, locale), content.doc, content.index);
    },
    forget() {
      cursor = null;
    },
  };
}
