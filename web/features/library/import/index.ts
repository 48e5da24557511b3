// Book import: picked files into library books, and online metadata matching.
export { readAudioTags, type AudioTags, type ReadAudioTags } from './audioTags';
export {
  readBookDetails,
  readBookMetadata,
  readComicInfo,
  readOpenableBookDetails,
  type BookDetails,
  type OpenHeadlessBook,
} from './bookDetails';
export {
  createHostComicArchiveReader,
  readComicArchiveUnavailable,
  type ComicArchiveResult,
  type ReadComicArchive,
} from './comicArchive';
export { COVER_THUMBNAIL_MAX_SIDE, makeCoverThumbnail, thumbnailScale, type MakeThumbnail } from './coverThumbnail';
export { enrichBookOnline, type EnrichServices } from './enrichBookOnline';
export { BookRefusedError } from './bookRefusedError';
export {
  DEFAULT_IMPORT_SERVICES,
  importBookFile,
  type ImportOptions,
  type ImportResult,
  type ImportServices,
} from './importBookFile';
export {
  AudiobookImportError,
  importLocalAudiobook,
  type ImportAudiobookOptions,
  type ImportAudiobookServices,
  type ImportedAudiobook,
} from './importLocalAudiobook';
