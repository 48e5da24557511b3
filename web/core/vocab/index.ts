export {
  DEFAULT_VOCAB_STATE,
  VOCAB_STATES,
  isStoredVocabState,
  isVocabState,
  nextTapState,
  toggleIgnored,
  vocabStateCounts,
  type StoredVocabState,
  type VocabState,
  type VocabStateCounts,
} from './states';
export { knownPercent, knownStats, textKnownStats, type KnownStats } from './knownStats';
export {
  MAX_LANG_CHARS,
  MAX_LEMMA_CHARS,
  MAX_SURFACE_CHARS,
  resolveVocabLang,
  resolveVocabRecord,
  vocabRecordKey,
  type VocabRecord,
} from './record';
