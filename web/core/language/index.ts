export { AUTO_LANG, baseLanguage, engineLanguage, normalizeLangCode } from './normalizeLangCode';
export {
  MAX_CACHED_LOCALE_TAGS,
  MAX_CACHED_SEGMENTERS,
  segmentSentences,
  segmentWords,
  segmenterCacheSizes,
  segmenterLanguage,
  type SentenceSegment,
  type WordToken,
} from './segment';
export { cleanSurface, isCountableSurface, vocabKey } from './wordKey';
export { englishCandidates, lemmaCandidates } from './lemmaCandidates';
export { koDeinflect } from './koDeinflect';
export {
  LANGUAGE_ENGINE_VERSION,
  analyzeText,
  type AnalyzeOptions,
  type AnalyzedToken,
  type TextAnalysis,
} from './analyzeText';
export { ISO_639_1_CODES } from './iso6391';
