export { type ByteSource, blobSource } from './byteSource';
export { MDictError, type MDictErrorCode } from './mdict/mdictError';
export { type MDictDictionary, type MDictItem, openMDict, probeMDict } from './mdict/openMDict';
export { openStarDict, type StarDictDictionary, type StarDictFiles, type StarDictItem } from './stardict/openStarDict';
export { StarDictError, type StarDictErrorCode } from './stardict/starDictError';
