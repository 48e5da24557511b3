// A bounds-checked cursor over big-endian MDict structures. Every read past
// the end fails with a "truncated" error naming what ran out.

import { MDictError } from './mdictError';

export class ByteReader {
  pos = 0;
  readonly #view: DataView;

  constructor(
    readonly bytes: Uint8Array,
    /** Width of the format's numbers: 8 bytes in version 2, 4 in version 1. */
    readonly numberWidth: 4 | 8,
    readonly overrun = 'read past the end of an MDict buffer',
  ) {
    this.#view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }

  get remaining(): number {
    return this.bytes.length - this.pos;
  }

  #need(n: number): number {
    if (this.pos + n > this.bytes.length) throw new MDictError('truncated', this.overrun);
    const at = this.pos;
    this.pos += n;
    return at;
  }

  u8(): number {
    return this.bytes[this.#need(1)] as number;
  }

  u16(): number {
    return this.#view.getUint16(this.#need(2));
  }

  u32(): number {
    return this.#view.getUint32(this.#need(4));
  }

  number(): number {
    if (this.numberWidth === 4) return this.u32();
    const at = this.#need(8);
    const high = this.#view.getUint32(at);
    // Sizes and offsets past 2^53 cannot be real; they would lose precision.
    if (high >= 0x200000) throw new MDictError('truncated', 'MDict number out of range');
    return high * 0x100000000 + this.#view.getUint32(at + 4);
  }

  take(n: number): Uint8Array {
    const at = this.#need(n);
    return this.bytes.subarray(at, at + n);
  }
}
