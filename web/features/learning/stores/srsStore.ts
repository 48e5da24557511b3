// The review store: notes, cards, review logs and clips, each operation in
// one transaction. Everything read passes through the resolving functions
// of the card model, so a damaged or foreign record never reaches a screen.
import {
  appendContext,
  buildCard,
  capContexts,
  MAX_NOTE_CONTEXTS,
  newlyApplicableCardTypes,
  type NoteContext,
  noteContexts,
  normalizeContextSentence,
  type ReviewLog,
  resolveCard,
  resolveNote,
  resolveReviewLog,
  type SrsCard,
  type SrsNote,
  unionContexts,
} from '../../../core/srs';
import { createDatabaseConnection, runTransaction } from '../../storage';
import {
  AUDIO_STORE,
  BY_DEDUP_INDEX,
  BY_NOTE_INDEX,
  CARDS_STORE,
  LOGS_STORE,
  NOTES_STORE,
  SRS_SCHEMA,
  type SrsStoreName,
} from './srsDatabase';

export const AUDIO_KINDS = ['word', 'sentence'] as const;
export type AudioKind = (typeof AUDIO_KINDS)[number];
/** Largest clip kept; a spoken word or sentence is far smaller. */
export const MAX_AUDIO_BYTES = 2 * 1024 * 1024;
const MAX_VOICE_CHARS = 200;

export interface AudioClip {
  id: string;
  noteId: string;
  kind: AudioKind;
  blob: Blob;
  voice: string;
  createdAt: number;
}

export interface MinedResult {
  created: boolean;
  appended: boolean;
  /** The note the word is filed under, new or existing. */
  noteId: string;
}

export interface SrsStore {
  allCards(): Promise<SrsCard[]>;
  allNotes(): Promise<SrsNote[]>;
  allLogs(): Promise<ReviewLog[]>;
  notesByIds(ids: readonly string[]): Promise<Map<string, SrsNote>>;
  hasNote(dedupKey: string): Promise<boolean>;
  noteByDedup(dedupKey: string): Promise<SrsNote | undefined>;
  /** Stores a new note with its cards, or adds the context (and a card it makes applicable) to the note already there. */
  addMinedWord(note: SrsNote, cards: readonly SrsCard[], dedupKey: string, context?: NoteContext): Promise<MinedResult>;
  /** The card's new state and its log, together or not at all. */
  recordReview(card: SrsCard, log: ReviewLog): Promise<void>;
  putCards(cards: readonly SrsCard[]): Promise<void>;
  /** Merges a note from another device into the one with the same key, or stores it with its cards. */
  syncNote(note: SrsNote, cards: readonly SrsCard[], dedupKey: string): Promise<void>;
  putAudio(noteId: string, kind: AudioKind, blob: Blob, voice: string): Promise<void>;
  getAudio(noteId: string, kind: AudioKind): Promise<AudioClip | undefined>;
  close(): void;
}

export interface SrsStoreOptions {
  indexedDB: IDBFactory;
  now?: () => number;
  newId?: () => string;
}

export class SrsAudioRejectedError extends Error {
  override name = 'SrsAudioRejectedError';
}

function resolveAll<T>(values: unknown, resolve: (value: unknown) => T | undefined): T[] {
  if (!Array.isArray(values)) return [];
  const out: T[] = [];
  for (const value of values) {
    const resolved = resolve(value);
    if (resolved !== undefined) out.push(resolved);
  }
  return out;
}

function resolveAudio(value: unknown): AudioClip | undefined {
  if (typeof value !== 'object' || value === null) return undefined;
  const clip = value as Partial<AudioClip>;
  if (typeof clip.noteId !== 'string' || !(AUDIO_KINDS as readonly unknown[]).includes(clip.kind)) return undefined;
  if (!isAcceptableClip(clip.blob)) return undefined;
  return {
    id: `${clip.noteId}:${clip.kind}`,
    noteId: clip.noteId,
    kind: clip.kind as AudioKind,
    blob: clip.blob,
    voice: typeof clip.voice === 'string' ? clip.voice.slice(0, MAX_VOICE_CHARS) : '',
    createdAt: typeof clip.createdAt === 'number' && Number.isFinite(clip.createdAt) ? clip.createdAt : 0,
  };
}

function isAcceptableClip(blob: unknown): blob is Blob {
  return blob instanceof Blob && blob.type.startsWith('audio/') && blob.size > 0 && blob.size <= MAX_AUDIO_BYTES;
}

/**
 * The note after merging one received from another device: its fields
 * replace ours only when they carry a value, so an older device never blanks
 * a meaning or sentence we have; the example sentences of both are united,
 * oldest first, without the primary sentence.
 */
export function mergeSyncedNote(existing: SrsNote, incoming: SrsNote): SrsNote {
  const merged: SrsNote = { ...existing };
  const fields = ['lang', 'headword', 'lemma', 'reading', 'definition', 'sentence', 'bookHash', 'cfi'] as const;
  for (const field of fields) {
    const value = incoming[field];
    if (value !== undefined && value !== '') merged[field] = value;
  }
  merged.createdAt = incoming.createdAt;
  const primary = merged.sentence === undefined ? '' : normalizeContextSentence(merged.sentence);
  const united = unionContexts(noteContexts(existing), noteContexts(incoming)).filter(
    (context) => normalizeContextSentence(context.sentence) !== primary,
  );
  const contexts = capContexts(united, MAX_NOTE_CONTEXTS - (primary === '' ? 0 : 1));
  if (contexts.length > 0) merged.contexts = contexts;
  else delete merged.contexts;
  return merged;
}

export function createSrsStore(options: SrsStoreOptions): SrsStore {
  const connection = createDatabaseConnection(options.indexedDB, SRS_SCHEMA);
  const newId = options.newId ?? (() => crypto.randomUUID());

  async function run<T>(
    names: readonly SrsStoreName[],
    mode: IDBTransactionMode,
    work: (
      stores: Record<SrsStoreName, IDBObjectStore>,
      finish: (value: T) => void,
      fail: (error: unknown) => void,
    ) => void,
  ): Promise<T> {
    const db = await connection.get();
    return runTransaction<T, SrsStoreName>(db, names, mode, work);
  }

  function getAll<T>(name: SrsStoreName, resolve: (value: unknown) => T | undefined): Promise<T[]> {
    return run<T[]>([name], 'readonly', (stores, finish) => {
      const request = stores[name].getAll();
      request.onsuccess = () => finish(resolveAll(request.result, resolve));
    });
  }

  function noteByDedup(dedupKey: string): Promise<SrsNote | undefined> {
    return run([NOTES_STORE], 'readonly', (stores, finish) => {
      const request = stores[NOTES_STORE].index(BY_DEDUP_INDEX).get(dedupKey);
      request.onsuccess = () => finish(resolveNote(request.result));
    });
  }

  /** Reads the types of the cards a note has, then hands them on. */
  function withCardTypesOf(cards: IDBObjectStore, noteId: string, then: (types: SrsCard['type'][]) => void): void {
    const request = cards.index(BY_NOTE_INDEX).getAll(noteId);
    request.onsuccess = () => then(resolveAll(request.result, resolveCard).map((card) => card.type));
  }

  return {
    allCards: () => getAll(CARDS_STORE, resolveCard),
    allNotes: () => getAll(NOTES_STORE, resolveNote),
    allLogs: () => getAll(LOGS_STORE, resolveReviewLog),

    notesByIds(ids) {
      const distinct = [...new Set(ids)];
      return run([NOTES_STORE], 'readonly', (stores, finish) => {
        const found = new Map<string, SrsNote>();
        let left = distinct.length;
        if (left === 0) finish(found);
        for (const id of distinct) {
          const request = stores[NOTES_STORE].get(id);
          request.onsuccess = () => {
            const note = resolveNote(request.result);
            if (note) found.set(id, note);
            if (--left === 0) finish(found);
          };
        }
      });
    },

    hasNote: async (dedupKey) => (await noteByDedup(dedupKey)) !== undefined,
    noteByDedup,

    addMinedWord(note, cards, dedupKey, context) {
      return run<MinedResult>([NOTES_STORE, CARDS_STORE], 'readwrite', (stores, finish) => {
        const lookup = stores[NOTES_STORE].index(BY_DEDUP_INDEX).get(dedupKey);
        lookup.onsuccess = () => {
          const existing = resolveNote(lookup.result);
          if (!existing) {
            stores[NOTES_STORE].add({ ...note, dedupKey });
            for (const card of cards) stores[CARDS_STORE].put(card);
            finish({ created: true, appended: false, noteId: note.id });
            return;
          }
          const { note: updated, appended } = context
            ? appendContext(existing, context)
            : { note: existing, appended: false };
          if (appended) stores[NOTES_STORE].put(updated);
          withCardTypesOf(stores[CARDS_STORE], existing.id, (types) => {
            const addedAt = context?.addedAt ?? options.now?.() ?? Date.now();
            for (const type of newlyApplicableCardTypes(updated, types)) {
              stores[CARDS_STORE].put(buildCard(updated, type, addedAt, newId()));
            }
            finish({ created: false, appended, noteId: existing.id });
          });
        };
      });
    },

    recordReview(card, log) {
      return run<void>([CARDS_STORE, LOGS_STORE], 'readwrite', (stores, finish) => {
        stores[CARDS_STORE].put(card);
        stores[LOGS_STORE].put(log);
        finish();
      });
    },

    putCards(cards) {
      return run<void>([CARDS_STORE], 'readwrite', (stores, finish) => {
        for (const card of cards) stores[CARDS_STORE].put(card);
        finish();
      });
    },

    syncNote(note, cards, dedupKey) {
      return run<void>([NOTES_STORE, CARDS_STORE], 'readwrite', (stores, finish) => {
        const lookup = stores[NOTES_STORE].index(BY_DEDUP_INDEX).get(dedupKey);
        lookup.onsuccess = () => {
          const existing = resolveNote(lookup.result);
          if (existing) {
            stores[NOTES_STORE].put({ ...mergeSyncedNote(existing, note), id: existing.id, dedupKey });
          } else {
            stores[NOTES_STORE].add({ ...note, dedupKey });
            for (const card of cards) stores[CARDS_STORE].put(card);
          }
          finish();
        };
      });
    },

    async putAudio(noteId, kind, blob, voice) {
      if (!isAcceptableClip(blob)) {
        const refused: Blob = blob;
        throw new SrsAudioRejectedError(`Clip refused: ${refused.type || 'no type'}, ${refused.size} bytes`);
      }
      const clip: AudioClip = {
        id: `${noteId}:${kind}`,
        noteId,
        kind,
        blob,
        voice: voice.slice(0, MAX_VOICE_CHARS),
        createdAt: options.now?.() ?? Date.now(),
      };
      await run<void>([AUDIO_STORE], 'readwrite', (stores, finish) => {
        stores[AUDIO_STORE].put(clip);
        finish();
      });
    },

    getAudio(noteId, kind) {
      return run([AUDIO_STORE], 'readonly', (stores, finish) => {
        const request = stores[AUDIO_STORE].get(`${noteId}:${kind}`);
        request.onsuccess = () => finish(resolveAudio(request.result));
      });
    },

    close: () => connection.close(),
  };
}
