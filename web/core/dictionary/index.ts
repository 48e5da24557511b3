export { type ByteSource, blobSource } from './byteSource';
export { MDictError, type MDictErrorCode } from './mdict/mdictError';
export { type MDictDictionary, type MDictItem, openMDict, probeMDict } from './mdict/openMDict';
export { openStarDict, type StarDictDictionary, type StarDictFiles, type StarDictItem } from './stardict/openStarDict';
export { StarDictError, type StarDictErrorCode } from './stardict/starDictError';
export {
  DEFAULT_CATALOG,
  DICTIONARY_KINDS,
  type DictionaryBlobRole,
  type DictionaryKind,
  type DictionaryRecord,
  FREE_DICTIONARY_ID,
  isAwaitingFiles,
  isDictionaryKind,
  type MDictFileSet,
  nextDictionaryOrder,
  orderedEnabled,
  resolveDictionaryRecord,
  sortDictionaries,
  type StarDictFileSet,
} from './catalog';
export {
  DictionaryImportError,
  isMDictUpload,
  type MDictUpload,
  parseMDictUpload,
  parseStarDictUpload,
  type StarDictUpload,
} from './upload';
export {
  type AggregateLookupOptions,
  aggregateLookupMulti,
  DEFAULT_SURFACE_ONLY_KINDS,
  type DictionaryEntry,
  type DictionaryProvider,
  type DictionarySense,
  dedupeEntries,
  lazyProvider,
  type LookupSection,
} from './lookup';
export { createFileProvider } from './fileProviders';
