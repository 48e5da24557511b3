// A dictzip file is one gzip member whose "RA" extra field lists the
// compressed size of each fixed-length chunk. Each chunk ends at a full flush,
// so it inflates on its own: a read inflates only the chunks it covers.

import type { ByteLru } from '../byteLru';
import type { ByteSource } from '../byteSource';
import { InflateError, inflateRaw } from '../inflate';
import { StarDictError } from './starDictError';

const FEXTRA = 4;
const FNAME = 8;
const FCOMMENT = 16;
const FHCRC = 2;
/** Fixed header, the largest extra field the format allows, and room for a name and a comment. */
const MAX_HEADER_BYTES = 12 + 0xffff + 8192;
/**
 * A chunk ends at a full flush, not at a final block; a final empty block
 * (fixed Huffman, end-of-block code) lets it inflate as a complete stream.
 */
const FINAL_EMPTY_BLOCK = Uint8Array.of(0x03, 0x00);

export interface DictZip {
  readonly chunkLength: number;
  readonly chunkCount: number;
  /** The uncompressed bytes in [offset, offset + size). */
  read(offset: number, size: number): Promise<Uint8Array>;
}

interface ChunkTable {
  chunkLength: number;
  /** File offset of each chunk, and of the end of the last. */
  starts: Float64Array;
}

function parseHeader(head: Uint8Array, fileSize: number): ChunkTable {
  const fail = (message: string): never => {
    throw new StarDictError('format', message);
  };
  if (head.length < 12 || head[0] !== 0x1f || head[1] !== 0x8b || head[2] !== 8) fail('Not a DictZip file');
  const flags = head[3] as number;
  if (!(flags & FEXTRA)) fail('Missing FEXTRA flag');
  const view = new DataView(head.buffer, head.byteOffset, head.byteLength);
  const extraLength = view.getUint16(10, true);
  const extraEnd = 12 + extraLength;
  if (extraEnd > head.length) throw new StarDictError('truncated', 'DictZip header is truncated');
  let chunkLength = 0;
  let sizes: number[] | undefined;
  for (let at = 12; at + 4 <= extraEnd && !sizes; ) {
    const length = view.getUint16(at + 2, true);
    if (head[at] !== 0x52 || head[at + 1] !== 0x41) fail('Subfield ID should be RA');
    const data = at + 4;
    if (data + length > extraEnd || length < 6) throw new StarDictError('truncated', 'DictZip header is truncated');
    if (view.getUint16(data, true) !== 1) fail('Unsupported version');
    chunkLength = view.getUint16(data + 2, true);
    const count = view.getUint16(data + 4, true);
    if (6 + count * 2 > length) throw new StarDictError('truncated', 'DictZip header is truncated');
    sizes = Array.from({ length: count }, (_, i) => view.getUint16(data + 6 + i * 2, true));
  }
  if (!sizes) return fail('Subfield ID should be RA');
  let at = extraEnd;
  for (const flag of [FNAME, FCOMMENT]) {
    if (!(flags & flag)) continue;
    const end = head.indexOf(0, at);
    if (end < 0) fail('Header too long');
    at = end + 1;
  }
  if (flags & FHCRC) at += 2;
  if (chunkLength === 0 && sizes.length > 0) fail('DictZip chunk length is zero');
  const starts = new Float64Array(sizes.length + 1);
  starts[0] = at;
  sizes.forEach((size, i) => {
    starts[i + 1] = (starts[i] as number) + size;
  });
  if ((starts[sizes.length] as number) > fileSize) {
    throw new StarDictError('truncated', 'DictZip file is shorter than its chunk table says');
  }
  return { chunkLength, starts };
}

export async function openDictZip(source: ByteSource, cache: ByteLru<number>): Promise<DictZip> {
  const { chunkLength, starts } = parseHeader(await source.read(0, MAX_HEADER_BYTES), source.size);
  const chunkCount = starts.length - 1;

  async function chunk(index: number): Promise<Uint8Array> {
    const cached = cache.get(index);
    if (cached) return cached;
    const start = starts[index] as number;
    const compressed = await source.read(start, (starts[index + 1] as number) - start);
    const input = new Uint8Array(compressed.length + FINAL_EMPTY_BLOCK.length);
    input.set(compressed);
    input.set(FINAL_EMPTY_BLOCK, compressed.length);
    let data: Uint8Array;
    try {
      data = inflateRaw(input, chunkLength);
    } catch (error) {
      if (error instanceof InflateError) throw new StarDictError('format', `DictZip chunk ${index} ${error.message}`);
      throw error;
    }
    cache.set(index, data);
    return data;
  }

  return {
    chunkLength,
    chunkCount,
    async read(offset, size) {
      if (size === 0) return new Uint8Array(0);
      const first = Math.floor(offset / chunkLength);
      const last = Math.floor((offset + size - 1) / chunkLength);
      if (last >= chunkCount) {
        throw new StarDictError('truncated', 'entry lies beyond the end of the dictionary data');
      }
      const out = new Uint8Array(size);
      for (let index = first; index <= last; index++) {
        const data = await chunk(index);
        const chunkStart = index * chunkLength;
        const from = Math.max(offset, chunkStart) - chunkStart;
        const to = Math.min(offset + size, chunkStart + chunkLength) - chunkStart;
        if (to > data.length) throw new StarDictError('truncated', 'entry lies beyond the end of the dictionary data');
        out.set(data.subarray(from, to), chunkStart + from - offset);
      }
      return out;
    },
  };
}
