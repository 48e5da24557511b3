// The page-side harness: the engine and the fixture builders in one module,
// loaded into a browser page by the tests.

export * as engine from '@ovra/renderer';
export * as fixtures from '../../../packages/renderer/src/testing/fixtures';
export { makePdf } from '../../../packages/renderer/src/testing/pdfWriter';
export { openBookFile } from '../../../packages/renderer/src/openFile';
export { cfiFor, resolveCfi } from '../../../packages/renderer/src/cfi';
export { readArchiveEntries, readArchiveEntry } from '../../../packages/renderer/src/archive';
