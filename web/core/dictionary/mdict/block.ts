// A compressed MDict block: a 4-byte type (little-endian), a 4-byte checksum
// and the data, stored, LZO1X or zlib. The declared decompressed size comes
// from the index that points at the block and is checked before any work.

import { InflateError, inflateZlib } from '../inflate';
import { LzoError, decompressLzo1x } from '../lzo1x';
import { ripemd128 } from '../ripemd128';
import { MDictError } from './mdictError';

/** No real block comes near this; a larger declared size is an attack or corruption. */
export const MAX_BLOCK_BYTES = 64 * 1024 * 1024;

export function decodeBlock(block: Uint8Array, declaredSize: number): Uint8Array {
  if (declaredSize > MAX_BLOCK_BYTES) {
    throw new MDictError('compression', 'MDict block declares an implausible decompressed size');
  }
  if (block.length < 8) throw new MDictError('truncated', 'read past the end of an MDict buffer');
  const type = new DataView(block.buffer, block.byteOffset, 4).getUint32(0, true);
  const data = block.subarray(8);
  switch (type) {
    case 0:
      return data;
    case 1:
      try {
        return decompressLzo1x(data, declaredSize, MAX_BLOCK_BYTES);
      } catch (error) {
        if (error instanceof LzoError) throw new MDictError('compression', error.message);
        throw error;
      }
    case 2: {
      let out: Uint8Array;
      try {
        out = inflateZlib(data, declaredSize);
      } catch (error) {
        if (!(error instanceof InflateError)) throw error;
        throw new MDictError('compression', `zlib block ${error.message}`);
      }
      if (out.length !== declaredSize) {
        throw new MDictError('compression', 'zlib block ended before its declared size');
      }
      return out;
    }
    default:
      throw new MDictError('compression', `unknown MDict block compression type ${type}`);
  }
}

/**
 * Undoes the scrambling of a version-2 key index: the key is the RIPEMD-128
 * digest of the block's checksum and the bytes 95 36 00 00; each byte is
 * nibble-swapped and XORed with the previous scrambled byte (0x36 first), the
 * low byte of its position and a key byte.
 */
export function unscrambleKeyIndex(block: Uint8Array): Uint8Array {
  if (block.length < 8) throw new MDictError('truncated', 'read past the end of an MDict buffer');
  const seed = new Uint8Array(8);
  seed.set(block.subarray(4, 8));
  seed.set([0x95, 0x36, 0x00, 0x00], 4);
  const key = ripemd128(seed);
  const out = block.slice();
  let previous = 0x36;
  for (let i = 0; i < out.length - 8; i++) {
    const scrambled = block[8 + i] as number;
    const swapped = ((scrambled >> 4) | (scrambled << 4)) & 0xff;
    out[8 + i] = swapped ^ previous ^ (i & 0xff) ^ (key[i % 16] as number);
    previous = scrambled;
  }
  return out;
}
