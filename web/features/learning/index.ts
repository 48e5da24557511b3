// The learning feature: word states and their store, the reader's word
// colouring, and their sync.
export { loadPassiveCapture, usePassiveCapture } from './controllers/passiveCapture';
export { notifyVocabChanged, onVocabChanged } from './controllers/vocabChanged';
export { VocabController, type VocabControllerOptions } from './controllers/vocabController';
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
