// The ".idx" file: entries of a NUL-terminated UTF-8 word, a big-endian data
// offset (32 or 64 bits) and a 32-bit size, sorted by the words compared with
// ASCII-only case folding and then byte by byte. The bytes stay as they are;
// an array of entry starts makes binary search possible without decoding.

import { StarDictError } from './starDictError';

export const MAX_WORD_BYTES = 255;

export interface StarDictIndex {
  readonly count: number;
  /** Indices of every entry whose word folds to the same bytes as `word`. */
  find(word: Uint8Array): number[];
  word(entry: number): string;
  /** Offset and size of the entry's data in the dictionary file. */
  location(entry: number): { offset: number; size: number };
}

const foldAscii = (byte: number): number => (byte >= 0x41 && byte <= 0x5a ? byte + 32 : byte);

export function parseIdx(bytes: Uint8Array, offsetBytes: 4 | 8): StarDictIndex {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const tail = offsetBytes + 4;
  let starts = new Uint32Array(Math.max(16, Math.ceil(bytes.length / 16)));
  let count = 0;
  for (let at = 0; at < bytes.length; ) {
    const nul = bytes.indexOf(0, at);
    if (nul < 0 ? bytes.length - at > MAX_WORD_BYTES : nul - at > MAX_WORD_BYTES) {
      throw new StarDictError('format', 'Word too big');
    }
    if (nul < 0 || nul + 1 + tail > bytes.length) {
      throw new StarDictError('truncated', 'StarDict index ends inside an entry');
    }
    if (count === starts.length) {
      const grown = new Uint32Array(starts.length * 2);
      grown.set(starts);
      starts = grown;
    }
    starts[count++] = at;
    at = nul + 1 + tail;
  }
  const decoder = new TextDecoder();

  const wordEnd = (entry: number): number => bytes.indexOf(0, starts[entry]);

  // Compares entry words with the query under ASCII-only folding; a shorter
  // word sorts first, as the terminating NUL would.
  function compare(entry: number, query: Uint8Array): number {
    let at = starts[entry] as number;
    for (let i = 0; ; i++, at++) {
      const a = bytes[at] as number;
      const b = i < query.length ? (query[i] as number) : 0;
      if (a === 0 || b === 0) return a - b;
      const diff = foldAscii(a) - foldAscii(b);
      if (diff !== 0) return diff;
    }
  }

  return {
    count,
    find(query) {
      let low = 0;
      let high = count;
      while (low < high) {
        const mid = (low + high) >>> 1;
        if (compare(mid, query) < 0) low = mid + 1;
        else high = mid;
      }
      const found: number[] = [];
      for (let entry = low; entry < count && compare(entry, query) === 0; entry++) found.push(entry);
      return found;
    },
    word(entry) {
      return decoder.decode(bytes.subarray(starts[entry], wordEnd(entry)));
    },
    location(entry) {
      const at = wordEnd(entry) + 1;
      const offset = offsetBytes === 8 ? view.getUint32(at) * 0x100000000 + view.getUint32(at + 4) : view.getUint32(at);
      return { offset, size: view.getUint32(at + offsetBytes) };
    },
  };
}
