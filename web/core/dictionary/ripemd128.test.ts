import { describe, expect, it } from 'vitest';
import { ripemd128 } from './ripemd128';

const hex = (bytes: Uint8Array): string => Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');

describe('ripemd128', () => {
  // Vectors published with the algorithm; the long ones cross a 64-byte block.
  it.each([
    ['', 'cdf26213a150dc3ecb610f18f6b38b46'],
    ['a', '86be7afa339d0fc7cfc785e72f578d33'],
    ['abc', 'c14a12199c66e4ba84636b0f69144c77'],
    ['message digest', '9e327b3d6e523062afc1132d7df9d1b8'],
    ['abcdefghijklmnopqrstuvwxyz', 'fd2aa607f71dc8f510714922b371834e'],
    ['ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789', 'd1e959eb179c911faea4624c60c5c702'],
    ['1234567890'.repeat(8), '3f45ef194732c2dbb2c4a2c769795fa3'],
  ])('%j', (text, digest) => {
    expect(hex(ripemd128(new TextEncoder().encode(text)))).toBe(digest);
  });
});
