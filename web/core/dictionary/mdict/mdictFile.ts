// The structure shared by .mdx and .mdd files: the key index and key blocks,
// read whole at opening into a key → entries map, and the record blocks, read
// by file slices on demand and kept in a small LRU once decompressed.

import { ByteLru } from '../byteLru';
import type { ByteSource } from '../byteSource';
import { MAX_BLOCK_BYTES, decodeBlock, unscrambleKeyIndex } from './block';
import { ByteReader } from './byteReader';
import { type MDictHeader, readMDictHeader } from './header';
import { KeyTableBuilder } from './keyTable';
import { MDictError } from './mdictError';

/** The key index and the key blocks, compressed or not, are held in memory at once. */
export const MAX_KEY_SECTION_BYTES = 256 * 1024 * 1024;
/** The record index lists two numbers per block. */
export const MAX_RECORD_INDEX_BYTES = 64 * 1024 * 1024;
/** One entry's record. */
export const MAX_RECORD_BYTES = 64 * 1024 * 1024;
/** Decompressed record blocks kept between lookups: eight, and never more than this many bytes. */
export const RECORD_CACHE_LIMITS = { maxEntries: 8, maxBytes: 32 * 1024 * 1024 };

export interface MDictFile {
  header: MDictHeader;
  entryCount: number;
  /** Entries under a key as the index normalises it (trimmed; lower-cased unless case-sensitive). */
  find(key: string): number[];
  keyText(entry: number): string;
  readRecord(entry: number): Promise<Uint8Array>;
}

interface KeyBlockInfo {
  compressedSize: number;
  decompressedSize: number;
}

const implausible = (what: string): MDictError =>
  new MDictError('compression', `MDict ${what} declares an implausible size`);

async function readExactly(source: ByteSource, offset: number, length: number, what: string): Promise<Uint8Array> {
  if (offset + length > source.size) throw new MDictError('truncated', `MDict ${what} runs past the end of the file`);
  return source.read(offset, length);
}

function readKeyIndex(bytes: Uint8Array, header: MDictHeader, blockCount: number): KeyBlockInfo[] {
  const v2 = header.major === 2;
  const unit = header.encoding === 'utf-16le' ? 2 : 1;
  const reader = new ByteReader(bytes, v2 ? 8 : 4, 'key-block count exceeds the key-info buffer');
  const blocks: KeyBlockInfo[] = [];
  for (let i = 0; i < blockCount; i++) {
    reader.number();
    for (let k = 0; k < 2; k++) {
      // First and last key: a length in units, the text, and in version 2 a terminator.
      const units = v2 ? reader.u16() : reader.u8();
      reader.take((units + (v2 ? 1 : 0)) * unit);
    }
    blocks.push({ compressedSize: reader.number(), decompressedSize: reader.number() });
  }
  return blocks;
}

function normaliseKey(key: string, caseSensitive: boolean): string {
  const trimmed = key.trim();
  return caseSensitive ? trimmed : trimmed.toLowerCase();
}

/** Where a key's terminator starts (a NUL byte, or a NUL pair on a 2-byte boundary), or -1. */
function keyEnd(data: Uint8Array, start: number, unit: 1 | 2): number {
  if (unit === 1) return data.indexOf(0, start);
  for (let at = start; at + 1 < data.length; at += 2) if (data[at] === 0 && data[at + 1] === 0) return at;
  return -1;
}

export async function openMDictFile(source: ByteSource, resourceFile: boolean): Promise<MDictFile> {
  const header = await readMDictHeader(source, resourceFile);
  const v2 = header.major === 2;
  const width = v2 ? 8 : 4;
  const unit: 1 | 2 = header.encoding === 'utf-16le' ? 2 : 1;
  const decoder = new TextDecoder(header.encoding);

  // Key section header.
  let at = header.end;
  const keyHead = new ByteReader(await readExactly(source, at, v2 ? 44 : 16, 'key section'), width);
  const keyBlockCount = keyHead.number();
  keyHead.number();
  const keyIndexDecompressed = v2 ? keyHead.number() : 0;
  const keyIndexSize = keyHead.number();
  const keyBlocksSize = keyHead.number();
  at += v2 ? 44 : 16;
  if (keyIndexSize + keyIndexDecompressed > MAX_KEY_SECTION_BYTES) throw implausible('key index');
  if (keyBlocksSize > MAX_KEY_SECTION_BYTES) throw implausible('key blocks');

  let keyIndex = await readExactly(source, at, keyIndexSize, 'key index');
  at += keyIndexSize;
  if (v2) {
    if (header.encrypted & 2) keyIndex = unscrambleKeyIndex(keyIndex);
    keyIndex = decodeBlock(keyIndex, keyIndexDecompressed);
  }
  const blocks = readKeyIndex(keyIndex, header, keyBlockCount);

  // Key blocks: offset and NUL-terminated key, over and over.
  const keyBlocks = await readExactly(source, at, keyBlocksSize, 'key blocks');
  at += keyBlocksSize;
  const table = new KeyTableBuilder(header.caseSensitive);
  let offsets = new Float64Array(1024);
  let totalKeyBytes = 0;
  let blockStart = 0;
  for (const block of blocks) {
    if (blockStart + block.compressedSize > keyBlocks.length) {
      throw new MDictError('truncated', 'key-block count exceeds the key-info buffer');
    }
    totalKeyBytes += block.decompressedSize;
    if (totalKeyBytes > MAX_KEY_SECTION_BYTES) throw implausible('key blocks');
    const data = decodeBlock(keyBlocks.subarray(blockStart, blockStart + block.compressedSize), block.decompressedSize);
    blockStart += block.compressedSize;
    // Gather the block's keys, each with its terminator, so one decoding call
    // (and one lower-casing) serves the whole block.
    const reader = new ByteReader(data, width);
    const text = new Uint8Array(data.length);
    let textLength = 0;
    let entry = table.count;
    while (reader.remaining > 0) {
      const offset = reader.number();
      const start = reader.pos;
      const end = keyEnd(data, start, unit);
      if (end < 0) throw new MDictError('truncated', 'read past the end of an MDict buffer');
      reader.pos = end + unit;
      // Byte by byte: keys are short, and a subarray per key costs more.
      for (let at = start; at < end; at++) text[textLength++] = data[at] as number;
      // One NUL character ends each key in the decoded text, whatever the encoding.
      for (let i = 0; i < unit; i++) text[textLength++] = 0;
      if (entry === offsets.length) {
        const grown = new Float64Array(offsets.length * 2);
        grown.set(offsets);
        offsets = grown;
      }
      offsets[entry++] = offset;
    }
    table.addBlock(decoder.decode(text.subarray(0, textLength)));
    if (table.count !== entry) throw new MDictError('truncated', 'MDict key text does not decode to its keys');
  }
  const keys = table.build();

  // Record section header and index.
  const recordHead = new ByteReader(await readExactly(source, at, width * 4, 'record section'), width);
  const recordBlockCount = recordHead.number();
  recordHead.number();
  const recordIndexSize = recordHead.number();
  const recordBlocksSize = recordHead.number();
  at += width * 4;
  if (recordIndexSize > MAX_RECORD_INDEX_BYTES) throw implausible('record index');
  const recordIndex = new ByteReader(
    await readExactly(source, at, recordIndexSize, 'record index'),
    width,
    'record-block count exceeds the record-info buffer',
  );
  at += recordIndexSize;
  if (at + recordBlocksSize > source.size) {
    throw new MDictError('truncated', 'MDict record blocks run past the end of the file');
  }
  const fileStarts = new Float64Array(recordBlockCount + 1);
  const dataStarts = new Float64Array(recordBlockCount + 1);
  fileStarts[0] = at;
  for (let i = 0; i < recordBlockCount; i++) {
    const compressed = recordIndex.number();
    const decompressed = recordIndex.number();
    if (decompressed > MAX_BLOCK_BYTES) {
      throw new MDictError('compression', 'MDict block declares an implausible decompressed size');
    }
    fileStarts[i + 1] = (fileStarts[i] as number) + compressed;
    dataStarts[i + 1] = (dataStarts[i] as number) + decompressed;
  }
  if ((fileStarts[recordBlockCount] as number) > at + recordBlocksSize) {
    throw new MDictError('truncated', 'MDict record blocks run past the end of the file');
  }
  const dataEnd = dataStarts[recordBlockCount] as number;

  // An entry runs to the next larger offset: sort the distinct offsets once.
  const entryCount = keys.count;
  const sortedOffsets = Float64Array.from(offsets.subarray(0, entryCount)).sort();
  const nextOffset = (offset: number): number => {
    let low = 0;
    let high = sortedOffsets.length;
    while (low < high) {
      const mid = (low + high) >>> 1;
      if ((sortedOffsets[mid] as number) <= offset) low = mid + 1;
      else high = mid;
    }
    return low < sortedOffsets.length ? (sortedOffsets[low] as number) : dataEnd;
  };
  const blockOf = (offset: number): number => {
    let low = 0;
    let high = recordBlockCount - 1;
    while (low < high) {
      const mid = (low + high + 1) >>> 1;
      if ((dataStarts[mid] as number) <= offset) low = mid;
      else high = mid - 1;
    }
    return low;
  };

  const cache = new ByteLru<number>(RECORD_CACHE_LIMITS);
  async function recordBlock(i: number): Promise<Uint8Array> {
    const cached = cache.get(i);
    if (cached) return cached;
    const start = fileStarts[i] as number;
    const block = await source.read(start, (fileStarts[i + 1] as number) - start);
    const data = decodeBlock(block, (dataStarts[i + 1] as number) - (dataStarts[i] as number));
    cache.set(i, data);
    return data;
  }

  return {
    header,
    entryCount,
    find: (key) => keys.find(normaliseKey(key, header.caseSensitive)),
    keyText: (entry) => keys.keyText(entry),
    async readRecord(entry) {
      const start = offsets[entry] as number;
      const end = nextOffset(start);
      if (start >= dataEnd) throw new MDictError('truncated', 'MDict entry lies beyond its record blocks');
      if (end - start > MAX_RECORD_BYTES)
        throw new MDictError('compression', 'MDict entry declares an implausible size');
      const out = new Uint8Array(end - start);
      for (let offset = start; offset < end; ) {
        const i = blockOf(offset);
        const data = await recordBlock(i);
        const from = offset - (dataStarts[i] as number);
        const piece = data.subarray(from, Math.min(data.length, from + end - offset));
        if (piece.length === 0) throw new MDictError('truncated', 'read past the end of an MDict buffer');
        out.set(piece, offset - start);
        offset += piece.length;
      }
      return out;
    },
  };
}
