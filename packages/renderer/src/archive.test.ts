import { describe, expect, it } from 'vitest';
import { zipSync, strToU8 } from 'fflate';
import { readArchiveEntries, readArchiveEntry } from './archive';
import { writeZip } from './testing/zipWriter';

const blob = (bytes: Uint8Array) => new Blob([bytes as BlobPart]);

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

  it.each([
    ['not an archive', new TextEncoder().encode('plain text, nothing more'), 'Not a ZIP archive'],
    [
      'a directory pointing past the end',
      (() => {
        const z = writeZip([{ name: 'a', data: 'x' }]);
        new DataView(z.buffer).setUint32(z.length - 6, 1e6, true);
        return z;
      })(),
      'Damaged ZIP archive',
    ],
  ])('rejects %s', async (_label, bytes, message) => {
    await expect(readArchiveEntries(blob(bytes))).rejects.toThrow(message);
  });
});
