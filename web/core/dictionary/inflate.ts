// Deflate and zlib inflation with a hard output bound. Input is fed in slices
// so a block that expands without end (a zip bomb) is stopped after at most
// one slice's worth of output past the bound, not after all of it.

import { Inflate, Unzlib, inflateSync, unzlibSync } from 'fflate';

export class InflateError extends Error {
  override name = 'InflateError';
  constructor(
    readonly reason: 'too-large' | 'corrupt',
    message: string,
  ) {
    super(message);
  }
}

const INPUT_SLICE = 4 * 1024;
/**
 * Deflate expands at most about 1032 to 1, so inflating this much input in one
 * call wastes at most some 64 MB of writes on a bomb: cheap enough to take the
 * faster one-call path for every ordinary block.
 */
const ONE_CALL_INPUT = 64 * 1024;

function inflateInOneCall(data: Uint8Array, maxSize: number, wrapper: 'raw' | 'zlib'): Uint8Array {
  // One spare byte: output that reaches it went past the bound. Writes beyond
  // the buffer are dropped, so memory stays bounded whatever the data says.
  const out = new Uint8Array(maxSize + 1);
  let result: Uint8Array;
  try {
    result = wrapper === 'zlib' ? unzlibSync(data, { out }) : inflateSync(data, { out });
  } catch (cause) {
    throw new InflateError('corrupt', `is not valid compressed data (${(cause as Error).message})`);
  }
  if (result.length > maxSize) throw new InflateError('too-large', 'expands beyond its declared size');
  return result;
}

function inflateWith(stream: Inflate | Unzlib, data: Uint8Array, maxSize: number): Uint8Array {
  const out = new Uint8Array(maxSize);
  let length = 0;
  let over = false;
  stream.ondata = (chunk) => {
    if (over || length + chunk.length > maxSize) {
      over = true;
      return;
    }
    out.set(chunk, length);
    length += chunk.length;
  };
  try {
    let offset = 0;
    do {
      const end = Math.min(data.length, offset + INPUT_SLICE);
      stream.push(data.subarray(offset, end), end === data.length);
      offset = end;
    } while (offset < data.length && !over);
  } catch (cause) {
    if (over) throw new InflateError('too-large', 'expands beyond its declared size');
    throw new InflateError('corrupt', `is not valid compressed data (${(cause as Error).message})`);
  }
  if (over) throw new InflateError('too-large', 'expands beyond its declared size');
  return out.subarray(0, length);
}

/** Inflates raw deflate data into at most `maxSize` bytes. */
export function inflateRaw(data: Uint8Array, maxSize: number): Uint8Array {
  if (data.length <= ONE_CALL_INPUT) return inflateInOneCall(data, maxSize, 'raw');
  return inflateWith(new Inflate(), data, maxSize);
}

/** Inflates a zlib stream (header, deflate data, checksum) into at most `maxSize` bytes. */
export function inflateZlib(data: Uint8Array, maxSize: number): Uint8Array {
  if (data.length <= ONE_CALL_INPUT) return inflateInOneCall(data, maxSize, 'zlib');
  return inflateWith(new Unzlib(), data, maxSize);
}
