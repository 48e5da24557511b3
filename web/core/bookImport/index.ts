// Book import's pure parts: what a file is, how text becomes an EPUB and a
// comic archive a CBZ, hashes, metadata sources and online matching.

export * from './audiobook';
export * from './comicInfo';
export * from './comicToCbz';
export * from './decodeText';
export * from './epubPackage';
export * from './formats';
export * from './hash';
export * from './markdownMetadata';
export * from './markdownXhtml';
export type * from './metadata';
export * from './onlineMatch';
export * from './plainTextMetadata';
export * from './plainTextXhtml';
export * from './storedZip';
export * from './textToEpub';
export * from './xmlText';
export * from './bookMetaFields';
