// Notes (a saved word with its meaning and example sentences), the cards a
// note yields, and how stored or received notes, cards and logs are resolved.
import { normalizeLangCode, vocabKey } from '../language';
import { isBookHash } from '../library';
import { coerceCardTypes, SRS_CARD_TYPES, type SrsCardType } from '../settings';
import { isPlainObject } from '../settings/values';
import { type CardScheduling, createCard, isRating, type ReviewLog, resolveScheduling, type SrsCard } from './card';
import { clozeSpan } from './cloze';

export const MAX_NOTE_CONTEXTS = 10;
/** Language of a note whose book has none. */
export const UNKNOWN_LANG = 'und';

// Text from books, imports and other devices is capped so one hostile
// record cannot swell the deck or the review screen.
export const MAX_HEADWORD_CHARS = 200;
export const MAX_SENTENCE_CHARS = 2_000;
export const MAX_DEFINITION_CHARS = 4_000;
export const MAX_CFI_CHARS = 2_000;

export interface NoteContext {
  sentence: string;
  bookHash?: string;
  cfi?: string;
  addedAt: number;
}

export interface SrsNote {
  id: string;
  lang: string;
  headword: string;
  lemma?: string;
  reading?: string;
  definition?: string;
  sentence?: string;
  bookHash?: string;
  cfi?: string;
  contexts?: NoteContext[];
  createdAt: number;
  dedupKey: string;
}

/** The identity of a note: its language and the word key of its lemma or headword. */
export function mineDedupKey(lang: string, word: string): string {
  return `${lang} ${vocabKey(word, lang)}`;
}

/** The language a note is filed under: the normalised code, "und" when there is none. */
export function noteLanguage(lang: string | null | undefined): string {
  const code = normalizeLangCode(lang);
  return code === '' || code === 'auto' ? UNKNOWN_LANG : code;
}

export { coerceCardTypes as normalizeCardTypes, SRS_CARD_TYPES, type SrsCardType };

// --- Contexts -------------------------------------------------------------

export function normalizeContextSentence(text: string): string {
  return text.replace(/\s+/g, ' ').trim().normalize('NFC');
}

/** The primary sentence of the note, then its further contexts. */
export function noteContexts(note: SrsNote): NoteContext[] {
  const primary: NoteContext[] = [];
  if (note.sentence !== undefined && note.sentence !== '') {
    primary.push(withPlace({ sentence: note.sentence, addedAt: note.createdAt }, note.bookHash, note.cfi));
  }
  return [...primary, ...(note.contexts ?? [])];
}

function withPlace(context: NoteContext, bookHash: string | undefined, cfi: string | undefined): NoteContext {
  if (bookHash !== undefined) context.bookHash = bookHash;
  if (cfi !== undefined) context.cfi = cfi;
  return context;
}

/** Whether `sentence` would be appended: new, non-empty and with room left. */
export function canAppendContext(note: SrsNote, sentence: string): boolean {
  const normalized = normalizeContextSentence(sentence);
  if (normalized === '') return false;
  const existing = noteContexts(note);
  if (existing.length >= MAX_NOTE_CONTEXTS) return false;
  return !existing.some((context) => normalizeContextSentence(context.sentence) === normalized);
}

export function appendContext(note: SrsNote, context: NoteContext): { note: SrsNote; appended: boolean } {
  if (!canAppendContext(note, context.sentence)) return { note, appended: false };
  const added = withPlace({ sentence: context.sentence, addedAt: context.addedAt }, context.bookHash, context.cfi);
  return { note: { ...note, contexts: [...(note.contexts ?? []), added] }, appended: true };
}

/** The contexts of both lists without empty or repeated sentences, oldest first. */
export function unionContexts(a: readonly NoteContext[], b: readonly NoteContext[]): NoteContext[] {
  const seen = new Set<string>();
  const kept: { context: NoteContext; key: string }[] = [];
  for (const context of [...a, ...b]) {
    const key = normalizeContextSentence(context.sentence);
    if (key === '' || seen.has(key)) continue;
    seen.add(key);
    kept.push({ context, key });
  }
  kept.sort((x, y) => x.context.addedAt - y.context.addedAt || (x.key < y.key ? -1 : x.key > y.key ? 1 : 0));
  return kept.map((entry) => entry.context);
}

export function capContexts<T>(list: readonly T[], n: number): T[] {
  return n <= 0 ? [] : list.slice(0, n);
}

/** The contexts whose sentence holds the headword as a word. */
export function clozeContexts(note: SrsNote): NoteContext[] {
  return noteContexts(note).filter((context) => clozeSpan(context.sentence, note.headword) !== undefined);
}

export interface ReviewContext {
  context?: NoteContext;
  /** Position in the pool, from 0. */
  index: number;
  total: number;
}

/** The example sentence a review shows; each review of a card moves on to the next one. */
export function selectReviewContext(note: SrsNote, cardType: SrsCardType, reps: number): ReviewContext {
  const all = noteContexts(note);
  const pool = cardType === 'listening' ? all.slice(0, 1) : cardType === 'cloze' ? clozeContexts(note) : all;
  if (pool.length === 0) return { context: all[0], index: 0, total: 0 };
  const turn = Number.isFinite(reps) ? Math.trunc(reps) : 0;
  const index = ((turn % pool.length) + pool.length) % pool.length;
  return { context: pool[index], index, total: pool.length };
}

// --- Card types -------------------------------------------------------------

export function applicableCardTypes(note: SrsNote): SrsCardType[] {
  return SRS_CARD_TYPES.filter((type) => {
    if (type === 'production') return note.definition !== undefined && note.definition !== '';
    if (type === 'cloze') return clozeSpan(note.sentence, note.headword) !== undefined;
    return true;
  });
}

/** A cloze card once any context holds the headword; no other type appears later. */
export function newlyApplicableCardTypes(note: SrsNote, existingTypes: readonly SrsCardType[]): SrsCardType[] {
  if (existingTypes.includes('cloze')) return [];
  return clozeContexts(note).length > 0 ? ['cloze'] : [];
}

export function buildCard(note: SrsNote, type: SrsCardType, now: number, id: string): SrsCard {
  return { id, noteId: note.id, lang: note.lang, type, createdAt: now, ...createCard(now) };
}

/** One new card per applicable type, whether or not the type is enabled for review. */
export function buildNoteCards(note: SrsNote, now: number, newId: () => string = () => crypto.randomUUID()): SrsCard[] {
  return applicableCardTypes(note).map((type) => buildCard(note, type, now, newId()));
}

// --- Resolving stored and received records ----------------------------------

function text(value: unknown, max: number): string | undefined {
  if (typeof value !== 'string') return undefined;
  const trimmed = value.length > max ? value.slice(0, max) : value;
  return trimmed === '' ? undefined : trimmed;
}

function finite(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export function resolveNoteContext(value: unknown): NoteContext | undefined {
  if (!isPlainObject(value)) return undefined;
  const sentence = text(value.sentence, MAX_SENTENCE_CHARS);
  if (sentence === undefined) return undefined;
  const bookHash = isBookHash(value.bookHash) ? value.bookHash : undefined;
  return withPlace({ sentence, addedAt: finite(value.addedAt, 0) }, bookHash, text(value.cfi, MAX_CFI_CHARS));
}

export function resolveNoteContexts(value: unknown): NoteContext[] {
  if (!Array.isArray(value)) return [];
  const contexts: NoteContext[] = [];
  for (const entry of value.slice(0, MAX_NOTE_CONTEXTS * 2)) {
    const context = resolveNoteContext(entry);
    if (context) contexts.push(context);
  }
  return capContexts(contexts, MAX_NOTE_CONTEXTS);
}

/** A note from storage or another device, or undefined when it has no identity. */
export function resolveNote(value: unknown): SrsNote | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string' || value.id === '') return undefined;
  const headword = text(typeof value.headword === 'string' ? value.headword.trim() : undefined, MAX_HEADWORD_CHARS);
  if (headword === undefined) return undefined;
  const lang = noteLanguage(typeof value.lang === 'string' ? value.lang : undefined);
  const lemma = text(value.lemma, MAX_HEADWORD_CHARS);
  const note: SrsNote = {
    id: value.id,
    lang,
    headword,
    createdAt: finite(value.createdAt, 0),
    dedupKey:
      typeof value.dedupKey === 'string' && value.dedupKey !== ''
        ? value.dedupKey
        : mineDedupKey(lang, lemma ?? headword),
  };
  const optional = {
    lemma,
    reading: text(value.reading, MAX_HEADWORD_CHARS),
    definition: text(value.definition, MAX_DEFINITION_CHARS),
    sentence: text(value.sentence, MAX_SENTENCE_CHARS),
    bookHash: isBookHash(value.bookHash) ? value.bookHash : undefined,
    cfi: text(value.cfi, MAX_CFI_CHARS),
  };
  for (const [key, entry] of Object.entries(optional)) {
    if (entry !== undefined) (note as unknown as Record<string, string>)[key] = entry;
  }
  const contexts = capContexts(resolveNoteContexts(value.contexts), MAX_NOTE_CONTEXTS - (note.sentence ? 1 : 0));
  if (contexts.length > 0) note.contexts = contexts;
  return note;
}

export function resolveCard(value: unknown): SrsCard | undefined {
  if (!isPlainObject(value)) return undefined;
  const { id, noteId, type } = value;
  if (typeof id !== 'string' || id === '' || typeof noteId !== 'string' || noteId === '') return undefined;
  if (!(SRS_CARD_TYPES as readonly unknown[]).includes(type)) return undefined;
  const createdAt = finite(value.createdAt, 0);
  const scheduling: CardScheduling = resolveScheduling(value, createdAt);
  return {
    id,
    noteId,
    lang: noteLanguage(typeof value.lang === 'string' ? value.lang : undefined),
    type: type as SrsCardType,
    createdAt,
    ...scheduling,
  };
}

export function resolveReviewLog(value: unknown): ReviewLog | undefined {
  if (!isPlainObject(value)) return undefined;
  const { id, cardId, rating, reviewedAt } = value;
  if (typeof id !== 'string' || typeof cardId !== 'string' || !isRating(rating)) return undefined;
  if (typeof reviewedAt !== 'number' || !Number.isFinite(reviewedAt)) return undefined;
  const state = resolveScheduling({ state: value.state }, 0).state;
  return {
    id,
    cardId,
    rating,
    reviewedAt,
    state,
    retrievability: Math.min(1, Math.max(0, finite(value.retrievability, 0))),
    elapsedDays: Math.max(0, finite(value.elapsedDays, 0)),
    scheduledDays: Math.max(0, finite(value.scheduledDays, 0)),
  };
}
