// LZO1X decompression, for the MDict blocks compressed with it. Written from
// the format: each instruction byte is a literal run or a back-reference whose
// low two bits (or the state they leave) carry up to three trailing literals.
// Every read and write is bounds-checked, so a hostile block fails with one of
// the messages below instead of running off either buffer.

export class LzoError extends Error {
  override name = 'LzoError';
}

/** Runs of zero bytes that extend a length may not exceed this many. */
const MAX_ZERO_RUN = Math.floor(0xffffffff / 255) - 2;

/**
 * Decompresses an LZO1X stream whose output is exactly `outLength` bytes long.
 * `maxLength` caps what a declared length may ask for.
 */
export function decompressLzo1x(src: Uint8Array, outLength: number, maxLength: number): Uint8Array {
  if (outLength > maxLength) throw new LzoError('LZO output exceeds the maximum block size');
  const out = new Uint8Array(outLength);
  let ip = 0;
  let op = 0;
  // 0: a literal run may follow; 1-3: that many literals were just copied
  // after a match; 4: a literal run of four or more was just copied.
  let state = 0;

  const need = (n: number): void => {
    if (ip + n > src.length) throw new LzoError('LZO stream overrun');
  };
  const byte = (): number => {
    need(1);
    return src[ip++] as number;
  };
  const copyLiterals = (n: number): void => {
    need(n);
    if (op + n > outLength) throw new LzoError('LZO literal out of range');
    out.set(src.subarray(ip, ip + n), op);
    ip += n;
    op += n;
  };
  const copyMatch = (distance: number, length: number): void => {
    if (distance > op || distance <= 0 || op + length > outLength) throw new LzoError('LZO match out of range');
    // Byte by byte: a match may overlap the bytes it produces.
    for (let i = 0; i < length; i++, op++) out[op] = out[op - distance] as number;
  };
  // A length field of zero is extended by runs of zero bytes (255 each) and
  // one final non-zero byte.
  const extendedLength = (base: number): number => {
    let zeros = 0;
    while (byte() === 0) {
      if (++zeros > MAX_ZERO_RUN) throw new LzoError('LZO stream overrun');
    }
    return base + zeros * 255 + (src[ip - 1] as number);
  };

  if ((src[0] ?? 0) > 17) {
    const count = byte() - 17;
    copyLiterals(count);
    state = Math.min(count, 4);
  }
  for (;;) {
    const t = byte();
    let distance: number;
    let length: number;
    let trailing: number;
    if (t < 16) {
      if (state === 0) {
        copyLiterals((t === 0 ? extendedLength(15) : t) + 3);
        state = 4;
        continue;
      }
      trailing = t & 3;
      const high = byte();
      if (state === 4) {
        // A three-byte match just beyond the reach of the two-byte form.
        distance = 1 + 0x0800 + (t >> 2) + (high << 2);
        length = 3;
      } else {
        distance = 1 + (t >> 2) + (high << 2);
        length = 2;
      }
    } else if (t >= 64) {
      trailing = t & 3;
      distance = 1 + ((t >> 2) & 7) + (byte() << 3);
      length = (t >> 5) + 1;
    } else if (t >= 32) {
      length = (t & 31) === 0 ? extendedLength(31) + 2 : (t & 31) + 2;
      const low = byte() | (byte() << 8);
      distance = 1 + (low >> 2);
      trailing = low & 3;
    } else {
      length = (t & 7) === 0 ? extendedLength(7) + 2 : (t & 7) + 2;
      const low = byte() | (byte() << 8);
      const far = ((t & 8) << 11) + (low >> 2);
      if (far === 0) {
        // The end marker: a far match of distance zero.
        if (op !== outLength) throw new LzoError('LZO stream ended before its declared length');
        return out;
      }
      distance = far + 0x4000;
      trailing = low & 3;
    }
    copyMatch(distance, length);
    copyLiterals(trailing);
    state = trailing;
  }
}
