// Deflate and zlib inflation with a hard output bound. Input is fed in slices
// so a block that expands without end (a zip bomb) is stopped after at most
// one slice's worth of output past the bound, not after all of it.

import { Inflate, Unzlib } from 'fflate';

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
  return inflateWith(new Inflate(), data, maxSize);
}

/** Inflates a zlib stream (header, deflate data, checksum) into at most `maxSize` bytes. */
export function inflateZlib(data: Uint8Array, maxSize: number): Uint8Array {
  return inflateWith(new Unzlib(), data, maxSize);
}
