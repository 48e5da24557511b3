// A ZIP reader over a Blob: it reads the central directory once, then reads
// and inflates each entry only when asked. Books are read this way so that
// opening one never copies the whole archive.

import { inflateSync } from 'fflate';

export interface ArchiveEntry {
  filename: string;
  method: number;
  compressedSize: number;
  uncompressedSize: number;
  offset: number;
}

export class ArchiveError extends Error {
  override name = 'ArchiveError';
}

const EOCD = 0x06054b50;
const CENTRAL = 0x02014b50;
const LOCAL = 0x04034b50;
const MAX_COMMENT = 0xffff;
export const MAX_ENTRIES = 20_000;
/** Largest entry we inflate: covers the largest images and chapters books carry. */
export const MAX_ENTRY_BYTES = 256 * 1024 * 1024;

async function bytesOf(blob: Blob, start: number, end: number): Promise<Uint8Array> {
  return new Uint8Array(await blob.slice(start, end).arrayBuffer());
}

export async function readArchiveEntries(file: Blob): Promise<ArchiveEntry[]> {
  const tailStart = Math.max(0, file.size - (22 + MAX_COMMENT));
  const tail = await bytesOf(file, tailStart, file.size);
  const tv = new DataView(tail.buffer, tail.byteOffset, tail.byteLength);
  let at = -1;
  for (let i = tail.length - 22; i >= 0; i--) {
    if (tv.getUint32(i, true) === EOCD) {
      at = i;
      break;
    }
  }
  if (at < 0) throw new ArchiveError('Not a ZIP archive');
  const count = tv.getUint16(at + 10, true);
  const size = tv.getUint32(at + 12, true);
  const offset = tv.getUint32(at + 16, true);
  if (count === 0xffff || offset === 0xffffffff) throw new ArchiveError('ZIP64 archives are not supported');
  if (count > MAX_ENTRIES) throw new ArchiveError('Too many files in archive');
  if (offset + size > file.size) throw new ArchiveError('Damaged ZIP archive');
  const dir = await bytesOf(file, offset, offset + size);
  const dv = new DataView(dir.buffer, dir.byteOffset, dir.byteLength);
  const utf8 = new TextDecoder();
  const latin1 = new TextDecoder('latin1');
  const entries: ArchiveEntry[] = [];
  let p = 0;
  for (let i = 0; i < count; i++) {
    if (p + 46 > dir.length || dv.getUint32(p, true) !== CENTRAL) throw new ArchiveError('Damaged ZIP archive');
    const flags = dv.getUint16(p + 8, true);
    const nameLength = dv.getUint16(p + 28, true);
    const extraLength = dv.getUint16(p + 30, true);
    const commentLength = dv.getUint16(p + 32, true);
    const nameBytes = dir.subarray(p + 46, p + 46 + nameLength);
    entries.push({
      filename: (flags & 0x800 ? utf8 : latin1).decode(nameBytes),
      method: dv.getUint16(p + 10, true),
      compressedSize: dv.getUint32(p + 20, true),
      uncompressedSize: dv.getUint32(p + 24, true),
      offset: dv.getUint32(p + 42, true),
    });
    p += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

export async function readArchiveEntry(file: Blob, entry: ArchiveEntry): Promise<Uint8Array> {
  if (entry.uncompressedSize > MAX_ENTRY_BYTES || entry.compressedSize > MAX_ENTRY_BYTES)
    throw new ArchiveError(`File too large in archive: ${entry.filename}`);
  const head = await bytesOf(file, entry.offset, entry.offset + 30);
  const hv = new DataView(head.buffer, head.byteOffset, head.byteLength);
  if (head.length < 30 || hv.getUint32(0, true) !== LOCAL) throw new ArchiveError('Damaged ZIP archive');
  const start = entry.offset + 30 + hv.getUint16(26, true) + hv.getUint16(28, true);
  const data = await bytesOf(file, start, start + entry.compressedSize);
  if (entry.method === 0) return data;
  if (entry.method === 8) return inflateSync(data, { out: new Uint8Array(entry.uncompressedSize) });
  throw new ArchiveError(`Unsupported compression in archive: ${entry.filename}`);
}
