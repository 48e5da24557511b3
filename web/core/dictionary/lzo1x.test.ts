import { execFileSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';
import { compressLzo1x } from './fixtures/lzoCompress';
import { LzoError, decompressLzo1x } from './lzo1x';

const encode = (text: string): Uint8Array => new TextEncoder().encode(text);
const MAX = 1 << 20;

/** Text with near, middle and far repeats, long runs and short literal gaps. */
function mixedSample(): Uint8Array {
  const parts: string[] = [];
  for (let i = 0; i < 400; i++)
    parts.push(`entry ${i}: ${'ab'.repeat(i % 7)} <b>word${i % 13}</b> definition ${i * 7919}\n`);
  parts.push('z'.repeat(5000));
  parts.push(parts.slice(0, 50).join(''));
  return encode(parts.join(''));
}

describe('decompressLzo1x', () => {
  it.each([
    ['empty', new Uint8Array(0)],
    ['one byte', encode('x')],
    ['three literals', encode('abc')],
    ['a long literal run', Uint8Array.from({ length: 700 }, (_, i) => (i * 37) % 251)],
    ['a long repeat', encode('q'.repeat(10_000))],
    ['mixed text', mixedSample()],
  ])('round-trips %s from the fixture compressor', (_, data) => {
    expect(decompressLzo1x(compressLzo1x(data), data.length, MAX)).toEqual(data);
  });

  it('reads what the reference library compresses', () => {
    // Debian's python3-lzo wraps liblzo2's lzo1x_1 compressor, which also emits the
    // short-distance two- and three-byte matches the fixture compressor never does.
    const data = mixedSample();
    const script = 'import lzo,sys; d=sys.stdin.buffer.read(); sys.stdout.buffer.write(lzo.compress(d, 1, False))';
    const packed = execFileSync('/usr/bin/python3', ['-c', script], { input: data });
    expect(decompressLzo1x(new Uint8Array(packed), data.length, MAX)).toEqual(data);
  });

  const valid = compressLzo1x(encode('abcabcabcabcabc hello hello hello'));
  it.each<[string, Uint8Array, number, string]>([
    ['a declared length over the cap', valid, MAX + 1, 'LZO output exceeds the maximum block size'],
    ['a stream cut short', valid.subarray(0, valid.length - 4), 33, 'LZO stream overrun'],
    ['a longer declared length', valid, 40, 'LZO stream ended before its declared length'],
    ['a shorter declared length', valid, 20, 'out of range'],
    ['a match before the start', Uint8Array.from([18, 0x61, 0x40, 0x10, 17, 0, 0]), 10, 'LZO match out of range'],
    ['an endless zero run', Uint8Array.from([0, ...new Array(64).fill(0)]), 10, 'LZO stream overrun'],
  ])('refuses %s', (_, data, length, message) => {
    expect(() => decompressLzo1x(data, length, MAX)).toThrow(LzoError);
    expect(() => decompressLzo1x(data, length, MAX)).toThrow(message);
  });
});
