// Books built in code for tests and benchmarks, in Node or in a page.

export * from './fixtures';
export { DEFAULT_PDF, makePdf, type PdfPageSpec, type PdfSpec } from './pdfWriter';
export { crc32, writeZip, type ZipEntry } from './zipWriter';
export { deflatedZeros, type DeflatedZeros } from './deflatedZeros';
export { makeNarratedEpub, makeWav, NARRATED_FRAGMENTS, type NarratedEpubOptions } from './narratedBook';
