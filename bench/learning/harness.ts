// What the word-colouring benchmarks hand to the real webview: the engine,
// its fixtures, the word-state store and controller, and the text builders.

export * as engine from '@ovra/renderer';
export * as fixtures from '@ovra/renderer/testing';
export { textKnownStats } from '../../web/core/vocab';
export { VocabController } from '../../web/features/learning/controllers/vocabController';
export { createVocabStore } from '../../web/features/learning/stores/vocabStore';
export { bookWords, chapterText } from './vocabText';
