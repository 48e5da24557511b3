// How much of a text the reader knows: the figure behind "{percent}% known".

import { engineLanguage, isCountableSurface, segmentWords, vocabKey } from '../language';
import type { VocabState } from './states';

export interface KnownStats {
  total: number;
  known: number;
  learning: number;
  unknown: number;
  /** 0..100; never 0 while a word is known, never 100 while a counted word is not. */
  percent: number;
}

/** Counts occurrences, not distinct words; numbers, punctuation and ignored words count nowhere. */
export function knownStats(entries: Iterable<{ surface: string; state: VocabState }>): KnownStats {
  let total = 0;
  let known = 0;
  let learning = 0;
  for (const { surface, state } of entries) {
    if (state === 'ignored' || !isCountableSurface(surface)) continue;
    total++;
    if (state === 'known') known++;
    else if (state === 'learning') learning++;
  }
  return { total, known, learning, unknown: total - known - learning, percent: knownPercent(known, total) };
}

export function knownPercent(known: number, total: number): number {
  if (total === 0 || known === 0) return 0;
  if (known === total) return 100;
  return Math.min(99, Math.max(1, Math.floor((known / total) * 100 + 0.5)));
}

/**
 * The figure for whole texts (a chapter, a book): every word occurrence of
 * `texts` under the engine language, with the state `stateOfKey` gives its key.
 */
export function textKnownStats(
  texts: Iterable<string>,
  lang: string | null | undefined,
  stateOfKey: (key: string) => VocabState,
): KnownStats {
  const engineLang = engineLanguage(lang);
  let total = 0;
  let known = 0;
  let learning = 0;
  for (const text of texts) {
    for (const { surface } of segmentWords(text, engineLang)) {
      if (!isCountableSurface(surface)) continue;
      const state = stateOfKey(vocabKey(surface, engineLang));
      if (state === 'ignored') continue;
      total++;
      if (state === 'known') known++;
      else if (state === 'learning') learning++;
    }
  }
  return { total, known, learning, unknown: total - known - learning, percent: knownPercent(known, total) };
}
