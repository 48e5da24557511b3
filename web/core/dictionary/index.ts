export { type ByteSource, blobSource } from './byteSource';
export { openStarDict, type StarDictDictionary, type StarDictFiles, type StarDictItem } from './stardict/openStarDict';
export { StarDictError, type StarDictErrorCode } from './stardict/starDictError';
