// Saving a word as a note with its cards: from the word popup, the lookup
// history or an import. Everything given comes from a book, a dictionary or
// a file, so it is trimmed, capped and checked before it is stored.
import { isBookHash } from '../../../core/library';
import {
  buildNoteCards,
  canAppendContext,
  MAX_CFI_CHARS,
  MAX_DEFINITION_CHARS,
  MAX_HEADWORD_CHARS,
  MAX_SENTENCE_CHARS,
  mineDedupKey,
  type NoteContext,
  noteLanguage,
  type SrsNote,
} from '../../../core/srs';
import { vocabKey } from '../../../core/language';
import type { MinedResult, SrsStore } from '../stores/srsStore';

export interface MineInput {
  /** The book's language; a note of a book without one is filed under "und". */
  lang?: string | null;
  headword: string;
  lemma?: string;
  reading?: string;
  definition?: string;
  sentence?: string;
  bookHash?: string;
  cfi?: string;
}

export class MineError extends Error {
  override name = 'MineError';
}

function optionalText(value: string | undefined, max: number): string | undefined {
  if (typeof value !== 'string') return undefined;
  const trimmed = value.trim().slice(0, max);
  return trimmed === '' ? undefined : trimmed;
}

/** The dedup key a word would be saved under. */
export function mineKeyFor(input: Pick<MineInput, 'lang' | 'headword' | 'lemma'>): string {
  const lang = noteLanguage(input.lang);
  const lemma = optionalText(input.lemma, MAX_HEADWORD_CHARS);
  return mineDedupKey(lang, lemma ?? input.headword.trim().slice(0, MAX_HEADWORD_CHARS));
}

/** The note and cards a word would become, and the context it brings. */
export function buildMinedNote(input: MineInput, now: number, newId: () => string = () => crypto.randomUUID()) {
  const lang = noteLanguage(input.lang);
  const headword = optionalText(input.headword, MAX_HEADWORD_CHARS);
  if (headword === undefined || vocabKey(headword, lang) === '') throw new MineError('Nothing to save: no word given');
  const note: SrsNote = { id: newId(), lang, headword, createdAt: now, dedupKey: mineKeyFor(input) };
  const fields = {
    lemma: optionalText(input.lemma, MAX_HEADWORD_CHARS),
    reading: optionalText(input.reading, MAX_HEADWORD_CHARS),
    definition: optionalText(input.definition, MAX_DEFINITION_CHARS),
    sentence: optionalText(input.sentence, MAX_SENTENCE_CHARS),
    bookHash: isBookHash(input.bookHash) ? input.bookHash : undefined,
    cfi: optionalText(input.cfi, MAX_CFI_CHARS),
  };
  for (const [key, value] of Object.entries(fields)) {
    if (value !== undefined) (note as unknown as Record<string, string>)[key] = value;
  }
  let context: NoteContext | undefined;
  if (note.sentence !== undefined) {
    context = { sentence: note.sentence, addedAt: now };
    if (note.bookHash !== undefined) context.bookHash = note.bookHash;
    if (note.cfi !== undefined) context.cfi = note.cfi;
  }
  return { note, cards: buildNoteCards(note, now, newId), context };
}

export async function mineWord(
  input: MineInput,
  now: number,
  store: SrsStore,
  newId: () => string = () => crypto.randomUUID(),
): Promise<MinedResult> {
  const { note, cards, context } = buildMinedNote(input, now, newId);
  return store.addMinedWord(note, cards, note.dedupKey, context);
}

/** What the save button of the word popup offers. */
export type MineButtonState = 'save' | 'addSentence' | 'saved';

export function mineButtonStateFor(existing: SrsNote | undefined, sentence: string | undefined): MineButtonState {
  if (!existing) return 'save';
  const candidate = optionalText(sentence, MAX_SENTENCE_CHARS);
  return candidate !== undefined && canAppendContext(existing, candidate) ? 'addSentence' : 'saved';
}

export async function mineButtonState(
  store: SrsStore,
  input: Pick<MineInput, 'lang' | 'headword' | 'lemma' | 'sentence'>,
): Promise<MineButtonState> {
  return mineButtonStateFor(await store.noteByDedup(mineKeyFor(input)), input.sentence);
}
