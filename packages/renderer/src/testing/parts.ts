// The engine's inner pieces that tests in a real browser exercise directly.
// The app reaches the engine only through the package's main entry.

/// <reference path="../foliate.d.ts" />

export { readArchiveEntries, readArchiveEntry } from '../archive';
export { cfiFor, resolveCfi } from '../cfi';
export { openBookFile } from '../openFile';
export { sectionCsp } from '../csp';
export { guardSectionLoads } from '../sectionGuard';
export { prepareSectionDocument, prepareSectionText, sectionKind } from '../sanitize';
export { cfisForSection, extractSectionBlocks, extractText } from '../textExtraction';
