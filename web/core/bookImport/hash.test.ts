import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { HASH_SLICE_BYTES, hashBlob, sha256Hex } from './hash';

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

  // Streamed in slices (forced by a zero whole-digest limit) across slice
  // edges, the digest must equal the one-shot digest of the same bytes.
  it.each([0, 1, HASH_SLICE_BYTES - 1, HASH_SLICE_BYTES, 2 * HASH_SLICE_BYTES + 17])(
    'streams %i bytes to the same digest',
    async (size) => {
      const bytes = new Uint8Array(size);
      for (let i = 0; i < size; i++) bytes[i] = (i * 31 + (i >> 8)) & 0xff;
      const expected = createHash('sha256').update(bytes).digest('hex');
      expect(await hashBlob(new Blob([bytes]), 0)).toBe(expected);
      expect(await hashBlob(new Blob([bytes]))).toBe(expected);
    },
  );

  it('reads a large blob in slices, never whole', async () => {
    const bytes = new Uint8Array(HASH_SLICE_BYTES * 2 + 5).fill(7);
    const blob = new Blob([bytes]);
    const reads: number[] = [];
    const sliced = blob.slice.bind(blob);
    blob.slice = (start?: number, end?: number) => {
      const part = sliced(start, end);
      reads.push(part.size);
      return part;
    };
    blob.arrayBuffer = () => Promise.reject(new Error('read whole'));
    expect(await hashBlob(blob, HASH_SLICE_BYTES)).toBe(createHash('sha256').update(bytes).digest('hex'));
    expect(reads).toEqual([HASH_SLICE_BYTES, HASH_SLICE_BYTES, 5]);
  });
});
