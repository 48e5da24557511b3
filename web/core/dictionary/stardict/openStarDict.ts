// Opens a StarDict dictionary from its stored files. The index is kept in
// memory as raw bytes; definitions are read from the dictzip file on demand.

import { ByteLru } from '../byteLru';
import { blobSource } from '../byteSource';
import { openDictZip } from './dictzip';
import { MAX_IFO_BYTES, parseIfo } from './ifo';
import { parseIdx } from './idx';
import { StarDictError } from './starDictError';

/** Well past the largest published dictionaries (a few million entries). */
export const MAX_IDX_BYTES = 256 * 1024 * 1024;
/** One definition; real ones are kilobytes. */
export const MAX_ENTRY_BYTES = 16 * 1024 * 1024;
/** Inflated dictzip chunks kept between lookups. */
export const DICTZIP_CACHE_LIMITS = { maxEntries: 64, maxBytes: 4 * 1024 * 1024 };

export interface StarDictFiles {
  ifo: Blob;
  idx: Blob;
  dict: Blob;
  syn?: Blob;
}

export interface StarDictItem {
  word: string;
  /** The data type letter, such as "m" for plain text or "h" for HTML. */
  type: string;
  body: string;
}

export interface StarDictDictionary {
  name: string;
  attribution?: string;
  entryCount: number;
  lookup(word: string): Promise<StarDictItem[]>;
}

export async function openStarDict(files: StarDictFiles): Promise<StarDictDictionary> {
  if (files.ifo.size > MAX_IFO_BYTES) throw new StarDictError('too-large', 'StarDict .ifo file is too large');
  const info = parseIfo(await files.ifo.text());
  if (files.idx.size > MAX_IDX_BYTES) throw new StarDictError('too-large', 'StarDict index is too large');
  const index = parseIdx(new Uint8Array(await files.idx.arrayBuffer()), info.offsetBytes);
  const dict = await openDictZip(blobSource(files.dict), new ByteLru<number>(DICTZIP_CACHE_LIMITS));
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const type = info.sametypesequence ?? '';
  const attribution = info.copyright ?? info.author;

  return {
    name: info.bookname ?? '',
    ...(attribution ? { attribution } : {}),
    entryCount: index.count,
    async lookup(word) {
      // Entries of several typed fields each carry their own layout; only
      // dictionaries of one declared type are read.
      if (type.length !== 1) {
        throw new StarDictError('unsupported', 'only dictionaries with a single sametypesequence type can be read');
      }
      const query = encoder.encode(word);
      const items: StarDictItem[] = [];
      for (const entry of index.find(query)) {
        const { offset, size } = index.location(entry);
        if (size > MAX_ENTRY_BYTES) throw new StarDictError('too-large', 'StarDict entry declares an implausible size');
        items.push({ word: index.word(entry), type, body: decoder.decode(await dict.read(offset, size)) });
      }
      return items;
    },
  };
}
