// Sorts the files a person picked into one dictionary's file set and finds
// its name. Only the roles are decided here; the files are opened later.

import type { MDictFileSet, StarDictFileSet } from './catalog';
import { probeMDict } from './mdict/openMDict';
import { MAX_IFO_BYTES, parseIfo } from './stardict/ifo';

export class DictionaryImportError extends Error {
  override name = 'DictionaryImportError';
  constructor(
    readonly code: 'incomplete',
    message: string,
  ) {
    super(message);
  }
}

export interface StarDictUpload {
  kind: 'stardict';
  name: string;
  files: StarDictFileSet;
}

export interface MDictUpload {
  kind: 'mdict';
  name: string;
  mdict: MDictFileSet;
}

const first = (files: readonly File[], suffix: string): File | undefined =>
  files.find((file) => file.name.toLowerCase().endsWith(suffix));

const withoutSuffix = (name: string, suffix: RegExp): string => name.replace(suffix, '');

export function isMDictUpload(files: readonly File[]): boolean {
  return first(files, '.mdx') !== undefined;
}

export async function parseStarDictUpload(files: readonly File[]): Promise<StarDictUpload> {
  const ifo = first(files, '.ifo');
  const idx = first(files, '.idx');
  const dict = first(files, '.dict.dz');
  if (!ifo || !idx || !dict) {
    throw new DictionaryImportError('incomplete', 'a StarDict set needs its .ifo, .idx and .dict.dz files');
  }
  const syn = first(files, '.syn');
  const info = ifo.size <= MAX_IFO_BYTES ? parseIfo(await ifo.text()) : undefined;
  const name = info?.bookname?.trim() || withoutSuffix(ifo.name, /\.ifo$/i);
  return { kind: 'stardict', name, files: { ifo, idx, dict, ...(syn ? { syn } : {}) } };
}

export async function parseMDictUpload(files: readonly File[]): Promise<MDictUpload> {
  const mdx = first(files, '.mdx');
  if (!mdx) throw new DictionaryImportError('incomplete', 'an MDict set needs its .mdx file');
  const mdd = first(files, '.mdd');
  const title = await probeMDict(mdx);
  return { kind: 'mdict', name: title || withoutSuffix(mdx.name, /\.mdx$/i), mdict: { mdx, ...(mdd ? { mdd } : {}) } };
}
