import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { hashBlob, readBlobBytes, sha256Hex } from './hash';

const SLICE = 64 * 1024;

describe('hashes', () => {
  it.each([
    ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
    ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    [
      'é',
      createHash('sha256')
        .update(Buffer.from([0xc3, 0xa9]))
        .digest('hex'),
    ],
  ])('sha256Hex(%j) hashes the UTF-8 bytes', async (text, digest) => {
    expect(await sha256Hex(text)).toBe(digest);
    expect(await hashBlob(new Blob([text]))).toBe(digest);
  });

  // Streamed (forced by a zero whole-digest limit) in chunks of any size,
  // the digest must equal the one-shot digest of the same bytes.
  it.each([0, 1, SLICE - 1, SLICE, 3 * SLICE + 17])('streams %i bytes to the same digest', async (size) => {
    const bytes = new Uint8Array(size);
    for (let i = 0; i < size; i++) bytes[i] = (i * 31 + (i >> 8)) & 0xff;
    const expected = createHash('sha256').update(bytes).digest('hex');
    expect(await hashBlob(new Blob([bytes]), 0)).toBe(expected);
    expect(await hashBlob(new Blob([bytes]))).toBe(expected);
    expect(await readBlobBytes(new Blob([bytes]))).toEqual(bytes);
  });

  it('never asks for a large blob whole', async () => {
    const bytes = new Uint8Array(3 * SLICE + 5).fill(7);
    const blob = new Blob([bytes]);
    blob.arrayBuffer = () => Promise.reject(new Error('read whole'));
    expect(await hashBlob(blob, SLICE)).toBe(createHash('sha256').update(bytes).digest('hex'));
  });

  it('fails when the file changes size while it is read', async () => {
    const blob = new Blob(['four']);
    Object.defineProperty(blob, 'size', { value: 3 });
    await expect(readBlobBytes(blob)).rejects.toThrow('changed while it was read');
  });
});
