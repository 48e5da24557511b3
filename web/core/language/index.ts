export { AUTO_LANG, normalizeLangCode } from './normalizeLangCode';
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
export { ISO_639_1_CODES } from './iso6391';
