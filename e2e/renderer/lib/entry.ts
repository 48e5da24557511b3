// The page-side harness: the engine and the fixture builders in one module,
// loaded into a browser page by the tests.

export * as engine from '@ovra/renderer';
export * as fixtures from '@ovra/renderer/testing';
export { makePdf } from '@ovra/renderer/testing';
export {
  cfiFor,
  cfisForSection,
  extractSectionBlocks,
  extractText,
  guardSectionLoads,
  openBookFile,
  prepareSectionDocument,
  prepareSectionText,
  readArchiveEntries,
  readArchiveEntry,
  resolveCfi,
  sectionCsp,
  sectionKind,
} from '@ovra/renderer/testing/parts';
