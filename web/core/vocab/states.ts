// The four knowledge states of a word and the moves between them. "new" is
// never stored: a word without a record is new.

export const VOCAB_STATES = ['new', 'learning', 'known', 'ignored'] as const;
export type VocabState = (typeof VOCAB_STATES)[number];
/** The states a stored record may carry. */
export type StoredVocabState = Exclude<VocabState, 'new'>;

export const DEFAULT_VOCAB_STATE: VocabState = 'new';

export function isVocabState(value: unknown): value is VocabState {
  return typeof value === 'string' && (VOCAB_STATES as readonly string[]).includes(value);
}

export function isStoredVocabState(value: unknown): value is StoredVocabState {
  return isVocabState(value) && value !== 'new';
}

/** A tap moves a word on: new → learning → known → new; ignored → new. */
export function nextTapState(state: VocabState): VocabState {
  if (state === 'new') return 'learning';
  if (state === 'learning') return 'known';
  return 'new';
}

export function toggleIgnored(state: VocabState): VocabState {
  return state === 'ignored' ? 'new' : 'ignored';
}

export type VocabStateCounts = Record<VocabState, number>;

export function vocabStateCounts(entries: Iterable<{ state: VocabState }>): VocabStateCounts {
  const counts: VocabStateCounts = { new: 0, learning: 0, known: 0, ignored: 0 };
  for (const { state } of entries) if (isVocabState(state)) counts[state]++;
  return counts;
}
