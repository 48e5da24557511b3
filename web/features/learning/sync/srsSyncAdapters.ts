// Notes (kind "vocabItem") and reviews (kind "reviewLog") across devices.
// Notes are merged by their dedup key and never deleted. Reviews travel as
// rows of their own; a device rebuilds each reviewed card from every review
// row of it, its own included, so both devices reach the same card whatever
// order the reviews arrived in.
import type { SchedulingChoice } from '../../../core/settings';
import {
  applicableCardTypes,
  buildCard,
  buildNoteCards,
  isRating,
  newlyApplicableCardTypes,
  type ReplayLog,
  replayCardScheduling,
  resolveNote,
  SRS_CARD_TYPES,
  type SrsCard,
  type SrsCardType,
  type SrsNote,
  schedulingParams,
} from '../../../core/srs';
import {
  hashReplicaId,
  isRowDeleted,
  type SyncAdapter,
  type SyncReplicaAccess,
  type SyncRow,
} from '../../../core/sync';
import type { SrsStore } from '../stores/srsStore';

export const VOCAB_ITEM_SYNC_KIND = 'vocabItem';
export const REVIEW_LOG_SYNC_KIND = 'reviewLog';

export function vocabItemReplicaId(dedupKey: string): Promise<string> {
  return hashReplicaId([VOCAB_ITEM_SYNC_KIND, dedupKey]);
}

/** Which card of which note a review is of, the same on every device. */
export function cardRef(dedupKey: string, type: SrsCardType): string {
  return `${dedupKey}::${type}`;
}

export function reviewLogReplicaId(ref: string, reviewedAt: number, deviceId: string): Promise<string> {
  return hashReplicaId([REVIEW_LOG_SYNC_KIND, `${ref} ${reviewedAt} ${deviceId}`]);
}

function parseCardRef(ref: unknown): { dedupKey: string; type: SrsCardType } | undefined {
  if (typeof ref !== 'string') return undefined;
  const at = ref.lastIndexOf('::');
  if (at <= 0) return undefined;
  const type = ref.slice(at + 2);
  if (!(SRS_CARD_TYPES as readonly string[]).includes(type)) return undefined;
  return { dedupKey: ref.slice(0, at), type: type as SrsCardType };
}

function noteFields(note: SrsNote): Record<string, unknown> {
  return {
    lang: note.lang,
    headword: note.headword,
    lemma: note.lemma ?? null,
    reading: note.reading ?? null,
    definition: note.definition ?? null,
    sentence: note.sentence ?? null,
    bookHash: note.bookHash ?? null,
    cfi: note.cfi ?? null,
    contexts: note.contexts && note.contexts.length > 0 ? note.contexts : null,
    createdAt: note.createdAt,
  };
}

function differs(row: SyncRow, fields: Record<string, unknown>): boolean {
  return Object.entries(fields).some(([name, value]) => JSON.stringify(row.fields[name]?.v) !== JSON.stringify(value));
}

async function rowsOfKind(replica: SyncReplicaAccess, kind: string): Promise<Map<string, SyncRow>> {
  const rows = new Map<string, SyncRow>();
  for (const row of await replica.allRows()) if (row.kind === kind) rows.set(row.replicaId, row);
  return rows;
}

const fieldOf = (row: SyncRow, name: string): unknown => row.fields?.[name]?.v;

export interface SrsSyncOptions {
  store: SrsStore;
  replica: SyncReplicaAccess;
  now?: () => number;
  newId?: () => string;
  /** Called after applied rows changed the store, so open screens reload. */
  onChanged?: () => void;
}

export function createVocabItemSyncAdapter(options: SrsSyncOptions): SyncAdapter {
  const { store, replica } = options;
  const now = options.now ?? Date.now;
  const newId = options.newId ?? (() => crypto.randomUUID());
  return {
    async collect() {
      const [notes, rows] = await Promise.all([store.allNotes(), rowsOfKind(replica, VOCAB_ITEM_SYNC_KIND)]);
      for (const note of notes) {
        const id = await vocabItemReplicaId(note.dedupKey);
        const row = rows.get(id);
        const fields = noteFields(note);
        if (!row || isRowDeleted(row) || differs(row, fields)) await replica.update(VOCAB_ITEM_SYNC_KIND, id, fields);
      }
    },

    async apply(rows) {
      let changed = false;
      for (const row of rows) {
        if (row?.kind !== VOCAB_ITEM_SYNC_KIND || isRowDeleted(row)) continue;
        const lang = fieldOf(row, 'lang');
        const headword = fieldOf(row, 'headword');
        if (typeof lang !== 'string' || lang === '' || typeof headword !== 'string' || headword === '') continue;
        const createdAt = fieldOf(row, 'createdAt');
        const note = resolveNote({
          id: newId(),
          lang,
          headword,
          lemma: fieldOf(row, 'lemma'),
          reading: fieldOf(row, 'reading'),
          definition: fieldOf(row, 'definition'),
          sentence: fieldOf(row, 'sentence'),
          bookHash: fieldOf(row, 'bookHash'),
          cfi: fieldOf(row, 'cfi'),
          contexts: fieldOf(row, 'contexts'),
          createdAt: typeof createdAt === 'number' && Number.isFinite(createdAt) ? createdAt : now(),
        });
        if (!note) continue;
        try {
          await store.syncNote(note, buildNoteCards(note, note.createdAt, newId), note.dedupKey);
          changed = true;
        } catch {
          // One failing note must not cost the others; the row is applied again next run.
        }
      }
      if (changed) options.onChanged?.();
    },
  };
}

export interface ReviewLogSyncOptions extends SrsSyncOptions {
  /** This device's id, part of every review row it creates. */
  deviceId: () => Promise<string>;
  /** The scheduling choice cards are rebuilt under. */
  scheduling: () => Promise<SchedulingChoice>;
}

export function createReviewLogSyncAdapter(options: ReviewLogSyncOptions): SyncAdapter {
  const { store, replica } = options;
  const newId = options.newId ?? (() => crypto.randomUUID());
  return {
    async collect() {
      const [logs, cards, notes, rows, deviceId] = await Promise.all([
        store.allLogs(),
        store.allCards(),
        store.allNotes(),
        rowsOfKind(replica, REVIEW_LOG_SYNC_KIND),
        options.deviceId(),
      ]);
      const cardsById = new Map(cards.map((card) => [card.id, card]));
      const notesById = new Map(notes.map((note) => [note.id, note]));
      for (const log of logs) {
        const card = cardsById.get(log.cardId);
        const note = card && notesById.get(card.noteId);
        if (!card || !note) continue;
        const ref = cardRef(note.dedupKey, card.type);
        const id = await reviewLogReplicaId(ref, log.reviewedAt, deviceId);
        // A review never changes, so an existing row is left as it is.
        if (rows.has(id)) continue;
        await replica.update(REVIEW_LOG_SYNC_KIND, id, {
          cardRef: ref,
          rating: log.rating,
          reviewedAt: log.reviewedAt,
        });
      }
    },

    async apply(rows) {
      try {
        const refs = new Set<string>();
        for (const row of rows) {
          if (row?.kind === REVIEW_LOG_SYNC_KIND && !isRowDeleted(row)) {
            const ref = fieldOf(row, 'cardRef');
            if (parseCardRef(ref)) refs.add(ref as string);
          }
        }
        if (refs.size === 0) return;
        const [all, cards, notes, scheduling] = await Promise.all([
          rowsOfKind(replica, REVIEW_LOG_SYNC_KIND),
          store.allCards(),
          store.allNotes(),
          options.scheduling(),
        ]);
        const logsByRef = new Map<string, ReplayLog[]>();
        for (const row of all.values()) {
          const ref = fieldOf(row, 'cardRef');
          const rating = fieldOf(row, 'rating');
          const reviewedAt = fieldOf(row, 'reviewedAt');
          if (isRowDeleted(row) || typeof ref !== 'string' || !refs.has(ref) || !isRating(rating)) continue;
          if (typeof reviewedAt !== 'number' || !Number.isFinite(reviewedAt)) continue;
          const list = logsByRef.get(ref) ?? [];
          list.push({ id: row.replicaId, rating, reviewedAt });
          logsByRef.set(ref, list);
        }
        const notesByKey = new Map(notes.map((note) => [note.dedupKey, note]));
        const cardsByRef = new Map<string, SrsCard>();
        const notesById = new Map(notes.map((note) => [note.id, note]));
        for (const card of cards) {
          const note = notesById.get(card.noteId);
          if (note) cardsByRef.set(cardRef(note.dedupKey, card.type), card);
        }
        const review = { engine: scheduling.engine, fsrsParams: schedulingParams(scheduling) };
        const rebuilt: SrsCard[] = [];
        for (const [ref, logs] of logsByRef) {
          const parsed = parseCardRef(ref);
          const note = parsed && notesByKey.get(parsed.dedupKey);
          if (!parsed || !note) continue;
          let card = cardsByRef.get(ref);
          if (!card) {
            const types = [...applicableCardTypes(note), ...newlyApplicableCardTypes(note, applicableCardTypes(note))];
            if (!types.includes(parsed.type)) continue;
            card = buildCard(note, parsed.type, note.createdAt, newId());
          }
          rebuilt.push(replayCardScheduling(card, logs, review));
        }
        if (rebuilt.length === 0) return;
        await store.putCards(rebuilt);
        options.onChanged?.();
      } catch {
        // Background work: a failed run leaves the cards as they were; the rows stay for the next one.
      }
    },
  };
}
