// The harness for word colouring in the real webview: the engine and its
// fixtures, with the language layer, the word-state store and the reader's
// vocabulary controller.

export * as engine from '@ovra/renderer';
export * as fixtures from '@ovra/renderer/testing';
export { analyzeText, segmentSentences, segmentWords, vocabKey } from '../../../web/core/language';
export { nextTapState } from '../../../web/core/vocab';
export { VocabController } from '../../../web/features/learning/controllers/vocabController';
export { createVocabStore } from '../../../web/features/learning/stores/vocabStore';
