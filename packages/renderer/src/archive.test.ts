import { describe, expect, it } from 'vitest';
import { zipSync, strToU8 } from 'fflate';
import { MAX_BOOK_BYTES, MAX_ENTRIES, MAX_ENTRY_BYTES, readArchiveEntries, readArchiveEntry } from './archive';
import { deflatedZeros } from './testing/deflatedZeros';
import { writeZip, type ZipEntry } from './testing/zipWriter';

const blob = (bytes: Uint8Array) => new Blob([bytes as BlobPart]);
const GIB = 1024 ** 3;
const DAMAGED = /^This book is damaged or too large to open: /;

/** Reads every entry of an archive, as opening and paging through a book would. */
async function readAll(bytes: Uint8Array): Promise<Uint8Array[]> {
  const file = blob(bytes);
  const entries = await readArchiveEntries(file);
  return Promise.all(entries.map((e) => readArchiveEntry(file, e)));
}

const zeros = (size: number, extra: Partial<ZipEntry> = {}): ZipEntry => {
  const z = deflatedZeros(size);
  return { name: 'zeros.bin', data: z.data, inflatedSize: z.size, ...extra };
};

describe('archive reader', () => {
  it.each([
    [
      'stored entries',
      writeZip(
        [
          { name: 'mimetype', data: 'application/epub+zip' },
          { name: 'ä/b.txt', data: 'hello' },
        ],
        'a comment',
      ),
    ],
    [
      'deflated entries',
      zipSync({ mimetype: strToU8('application/epub+zip'), 'ä/b.txt': strToU8('hello'.repeat(100)) }, { level: 9 }),
    ],
  ])('reads %s by name, lazily', async (_label, bytes) => {
    const file = blob(bytes);
    const entries = await readArchiveEntries(file);
    expect(entries.map((e) => e.filename)).toEqual(['mimetype', 'ä/b.txt']);
    const text = new TextDecoder().decode(await readArchiveEntry(file, entries[1] as never));
    expect(text.startsWith('hello')).toBe(true);
    expect(entries[1]?.uncompressedSize).toBe(text.length);
  });

  it('unpacks what the data holds, not what the directory declares', async () => {
    const [out] = await readAll(writeZip([zeros(1000, { declaredSize: 200 * 1024 * 1024 })]));
    expect(out?.length).toBe(deflatedZeros(1000).size);
    expect(out?.every((b) => b === 0)).toBe(true);
    // Nothing the size of the declaration was ever set aside.
    expect(out?.buffer.byteLength).toBeLessThan(1024 * 1024);
  });

  const cutShort = (() => {
    const z = writeZip([zeros(100_000)]);
    // The stream loses its end: its last bytes become the start of the directory.
    const dirAt = new DataView(z.buffer).getUint32(z.length - 6, true);
    const out = new Uint8Array(z.length - 4);
    out.set(z.subarray(0, dirAt - 4));
    out.set(z.subarray(dirAt), dirAt - 4);
    const v = new DataView(out.buffer);
    v.setUint32(dirAt - 4 + 20, new DataView(z.buffer).getUint32(dirAt + 20, true) - 4, true);
    v.setUint32(out.length - 6, dirAt - 4, true);
    return out;
  })();

  it.each([
    ['not an archive', new TextEncoder().encode('plain text, nothing more'), /not a ZIP archive/],
    [
      'a directory pointing past the end',
      (() => {
        const z = writeZip([{ name: 'a', data: 'x' }]);
        new DataView(z.buffer).setUint32(z.length - 6, 1e6, true);
        return z;
      })(),
      /list of files lies past the end/,
    ],
    [
      'more files than allowed',
      writeZip(Array.from({ length: MAX_ENTRIES + 1 }, (_, i) => ({ name: `${i}`, data: '' }))),
      /more than 20000 files/,
    ],
    [
      'an entry declaring more than an entry may hold',
      writeZip([zeros(1000, { declaredSize: MAX_ENTRY_BYTES + 1 })]),
      /"zeros.bin" is larger than 256 MB/,
    ],
    [
      'entries declaring gigabytes together',
      writeZip(
        Array.from({ length: Math.ceil(MAX_BOOK_BYTES / MAX_ENTRY_BYTES) + 1 }, (_, i) =>
          zeros(10, { name: `part${i}`, declaredSize: MAX_ENTRY_BYTES }),
        ),
      ),
      /files together are larger than 2048 MB/,
    ],
    [
      'an entry that unpacks to a gigabyte while declaring a kilobyte',
      writeZip([zeros(GIB, { declaredSize: 1024 })]),
      /"zeros.bin" unpacks to more than the 1024 bytes it declares/,
    ],
    [
      'compressed data running past the end of the file',
      (() => {
        const z = writeZip([{ name: 'a.txt', data: 'hello' }]);
        const v = new DataView(z.buffer);
        const dirAt = v.getUint32(z.length - 6, true);
        v.setUint32(dirAt + 20, 1e6, true);
        v.setUint32(dirAt + 24, 1e6, true);
        return z;
      })(),
      /"a.txt" is cut short/,
    ],
    ['a deflate stream cut short', cutShort, /"zeros.bin" cannot be unpacked/],
    [
      'a stored entry whose sizes disagree',
      writeZip([{ name: 'a.txt', data: 'hello', declaredSize: 3 }]),
      /"a.txt" has a wrong size/,
    ],
  ])('rejects %s with a message for the reader', async (_label, bytes, reason) => {
    const error = await readAll(bytes).then(
      () => null,
      (e: Error) => e,
    );
    expect(error?.name).toBe('ArchiveError');
    expect(error?.message).toMatch(DAMAGED);
    expect(error?.message).toMatch(reason);
  });
});
