// The review database: notes, their cards, review logs and pronunciation clips.
import type { DatabaseSchema } from '../../storage';

export const SRS_DB_NAME = 'ovra-srs';
export const SRS_DB_VERSION = 2;

export const NOTES_STORE = 'notes';
export const CARDS_STORE = 'cards';
export const LOGS_STORE = 'logs';
export const AUDIO_STORE = 'audio';
export type SrsStoreName = typeof NOTES_STORE | typeof CARDS_STORE | typeof LOGS_STORE | typeof AUDIO_STORE;

export const BY_DEDUP_INDEX = 'byDedup';
export const BY_LANG_INDEX = 'byLang';
export const BY_NOTE_INDEX = 'byNote';
export const AUDIO_BY_NOTE_INDEX = 'audioByNote';

export const SRS_UPGRADE_BLOCKED_MESSAGE = 'Ovra SRS store upgrade blocked by another tab';

export class SrsDatabaseError extends Error {
  override name = 'SrsDatabaseError';
}

function upgrade(db: IDBDatabase): void {
  // Every version only ever added stores, so an upgrade creates the missing ones.
  const existing = db.objectStoreNames;
  if (!existing.contains(NOTES_STORE)) {
    db.createObjectStore(NOTES_STORE, { keyPath: 'id' }).createIndex(BY_DEDUP_INDEX, 'dedupKey', { unique: true });
  }
  if (!existing.contains(CARDS_STORE)) {
    const cards = db.createObjectStore(CARDS_STORE, { keyPath: 'id' });
    cards.createIndex(BY_LANG_INDEX, 'lang');
    cards.createIndex(BY_NOTE_INDEX, 'noteId');
  }
  if (!existing.contains(LOGS_STORE)) db.createObjectStore(LOGS_STORE, { keyPath: 'id' });
  if (!existing.contains(AUDIO_STORE)) {
    db.createObjectStore(AUDIO_STORE, { keyPath: 'id' }).createIndex(AUDIO_BY_NOTE_INDEX, 'noteId');
  }
}

export const SRS_SCHEMA: DatabaseSchema = {
  name: SRS_DB_NAME,
  version: SRS_DB_VERSION,
  upgrade,
  blocked: () => new SrsDatabaseError(SRS_UPGRADE_BLOCKED_MESSAGE),
  failed: () => new SrsDatabaseError('Ovra SRS store failed to open'),
};
