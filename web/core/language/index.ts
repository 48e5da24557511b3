export { AUTO_LANG, normalizeLangCode } from './normalizeLangCode';
