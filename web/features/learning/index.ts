// The learning feature: word states and their store, the reader's word
// colouring, and their sync; the review store of notes and cards, and mining
// words into it.
export { loadPassiveCapture, usePassiveCapture } from './controllers/passiveCapture';
export { notifyVocabChanged, onVocabChanged } from './controllers/vocabChanged';
export { VocabController, type VocabControllerOptions } from './controllers/vocabController';
export { useVocabHint, type VocabHint } from './controllers/useVocabHint';
export { useVocabColouring, type VocabColouring, type VocabColouringOptions } from './controllers/useVocabColouring';
export { getVocabStore } from './stores/pageVocabStore';
export {
  BY_LANG_INDEX,
  REMOVALS_STORE,
  VOCAB_DB_NAME,
  VOCAB_DB_VERSION,
  VOCAB_UPGRADE_BLOCKED_MESSAGE,
  VocabStoreError,
  WORDS_STORE,
  createVocabStore,
  type VocabRemoval,
  type VocabStore,
  type VocabStoreOptions,
} from './stores/vocabStore';
export {
  VOCAB_SYNC_KIND,
  createVocabSyncAdapter,
  vocabReplicaId,
  type VocabSyncAdapterOptions,
} from './sync/vocabSyncAdapter';
export {
  buildMinedNote,
  MineError,
  type MineButtonState,
  type MineInput,
  mineButtonState,
  mineButtonStateFor,
  mineKeyFor,
  mineWord,
} from './controllers/mineWord';
export { SRS_DB_NAME, SRS_DB_VERSION, SRS_UPGRADE_BLOCKED_MESSAGE, SrsDatabaseError } from './stores/srsDatabase';
export {
  AUDIO_KINDS,
  type AudioClip,
  type AudioKind,
  createSrsStore,
  MAX_AUDIO_BYTES,
  type MinedResult,
  mergeSyncedNote,
  SrsAudioRejectedError,
  type SrsStore,
} from './stores/srsStore';
export { pageReviewDeps } from './controllers/pageReviewDeps';
export { REVIEW_SESSION_KEY, type ReviewSessionDeps, useReviewSession } from './controllers/useReviewSession';
export { getSrsStore } from './stores/pageSrsStore';
export { ReviewScreen } from './screens/ReviewScreen';
export {
  cardRef,
  createReviewLogSyncAdapter,
  createVocabItemSyncAdapter,
  REVIEW_LOG_SYNC_KIND,
  type ReviewLogSyncOptions,
  reviewLogReplicaId,
  type SrsSyncOptions,
  VOCAB_ITEM_SYNC_KIND,
  vocabItemReplicaId,
} from './sync/srsSyncAdapters';
