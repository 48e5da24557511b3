// The stored word-state record and the rule that resolves one read back from
// storage or received from another device.

import { normalizeLangCode, vocabKey } from '../language';
import { type StoredVocabState, isStoredVocabState } from './states';

export interface VocabRecord {
  /** `targetLang`, NUL, `lemmaKey`. */
  key: string;
  /** The language the word was marked in: a normalised code, never empty or "auto". */
  targetLang: string;
  /** The word key of the language layer (no lemmatisation despite the name). */
  lemmaKey: string;
  /** The word as the user saw it, trimmed. */
  displaySurface: string;
  state: StoredVocabState;
  /** Epoch ms of the first marking; kept on later changes. */
  createdAt: number;
  /** Epoch ms of the last change. */
  updatedAt: number;
}

/**
 * Bounds on received text. A language code of the layer is at most a
 * primary subtag or "zh-CN"; a word key longer than a long sentence is not a
 * word anyone marked.
 */
export const MAX_LANG_CHARS = 16;
export const MAX_LEMMA_CHARS = 256;
export const MAX_SURFACE_CHARS = 256;

export function vocabRecordKey(lang: string, lemmaKey: string): string {
  return `${lang}\u0000${lemmaKey}`;
}

/** A language a record may carry: normalised, bounded, neither empty nor "auto"; else null. */
export function resolveVocabLang(value: unknown): string | null {
  if (typeof value !== 'string' || value.length > 4 * MAX_LANG_CHARS) return null;
  const lang = normalizeLangCode(value);
  if (lang === '' || lang === 'auto' || lang.length > MAX_LANG_CHARS) return null;
  return lang;
}

const finiteTime = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0 ? Math.floor(value) : fallback;

/**
 * A record from untrusted fields, or null when it cannot be one: the
 * language and word key are re-derived through the language layer, so a
 * record from an older or foreign writer lands under today's key.
 */
export function resolveVocabRecord(
  fields: {
    targetLang: unknown;
    lemmaKey: unknown;
    displaySurface?: unknown;
    state: unknown;
    createdAt?: unknown;
    updatedAt?: unknown;
  },
  now: number,
): VocabRecord | null {
  const targetLang = resolveVocabLang(fields.targetLang);
  if (targetLang === null || !isStoredVocabState(fields.state)) return null;
  if (typeof fields.lemmaKey !== 'string' || fields.lemmaKey.length > MAX_LEMMA_CHARS) return null;
  const lemmaKey = vocabKey(fields.lemmaKey, targetLang);
  if (lemmaKey === '') return null;
  const surface = typeof fields.displaySurface === 'string' ? fields.displaySurface.trim() : '';
  const displaySurface = surface !== '' && surface.length <= MAX_SURFACE_CHARS ? surface : lemmaKey;
  const createdAt = finiteTime(fields.createdAt, now);
  return {
    key: vocabRecordKey(targetLang, lemmaKey),
    targetLang,
    lemmaKey,
    displaySurface,
    state: fields.state,
    createdAt,
    updatedAt: finiteTime(fields.updatedAt, now),
  };
}
