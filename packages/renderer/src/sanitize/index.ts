// Book documents and style sheets made safe to show: no script, no way out
// of the book, no imitation of our own markup.

export { prepareCss, NEUTRAL_URL } from './css';
export { cleanDocument } from './clean';
export { markupErrorOf, sectionKind, type SectionKind } from './parse';
export { MARKUP_ERROR_MESSAGE, SHOW_ANYWAY_LABEL } from './pages';
export {
  brokenSectionText,
  insertPolicy,
  MEDIA_TYPES,
  prepareSectionDocument,
  prepareSectionText,
  serialise,
  type PreparedDocument,
} from './prepare';
