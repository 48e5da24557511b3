// A ZIP reader over a Blob: it reads the central directory once, then reads
// and inflates each entry only when asked. Books are read this way so that
// opening one never copies the whole archive.
//
// Archives are untrusted. The sizes their directory declares are checked
// against caps before anything is read, and never used to allocate: an entry
// is inflated as a stream, its output counted and cut off as soon as it
// passes what the entry declared.

export interface ArchiveEntry {
  filename: string;
  method: number;
  compressedSize: number;
  uncompressedSize: number;
  offset: number;
}

/** A damaged or oversized archive; its message is meant for the reader. */
export class ArchiveError extends Error {
  override name = 'ArchiveError';

  constructor(reason: string, options?: ErrorOptions) {
    super(`This book is damaged or too large to open: ${reason}`, options);
  }
}

const EOCD = 0x06054b50;
const CENTRAL = 0x02014b50;
const LOCAL = 0x04034b50;
const MAX_COMMENT = 0xffff;
const MIB = 1024 * 1024;

/** Far more files than the largest books and comic archives hold. */
export const MAX_ENTRIES = 20_000;
/** The directory of MAX_ENTRIES files with long names fits in this many bytes. */
export const MAX_DIRECTORY_BYTES = 16 * MIB;
/** Largest entry we inflate: covers the largest images and chapters books carry. */
export const MAX_ENTRY_BYTES = 256 * MIB;
/** Largest sum of all entries' sizes: generous for image-heavy comics, far below what a bomb declares. */
export const MAX_BOOK_BYTES = 2048 * MIB;

const showName = (name: string) => JSON.stringify(name.length > 80 ? `${name.slice(0, 80)}…` : name);
const inMib = (bytes: number) => `${Math.round(bytes / MIB)} MB`;

async function bytesOf(blob: Blob, start: number, end: number): Promise<Uint8Array<ArrayBuffer>> {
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
  if (at < 0) throw new ArchiveError('it is not a ZIP archive');
  const count = tv.getUint16(at + 10, true);
  const size = tv.getUint32(at + 12, true);
  const offset = tv.getUint32(at + 16, true);
  if (count === 0xffff || offset === 0xffffffff) throw new ArchiveError('ZIP64 archives are not supported');
  if (count > MAX_ENTRIES) throw new ArchiveError(`it holds more than ${MAX_ENTRIES} files`);
  if (offset + size > file.size) throw new ArchiveError('its list of files lies past the end of the file');
  if (size > MAX_DIRECTORY_BYTES)
    throw new ArchiveError(`its list of files is larger than ${inMib(MAX_DIRECTORY_BYTES)}`);
  const dir = await bytesOf(file, offset, offset + size);
  const dv = new DataView(dir.buffer, dir.byteOffset, dir.byteLength);
  const utf8 = new TextDecoder();
  const latin1 = new TextDecoder('latin1');
  const entries: ArchiveEntry[] = [];
  let declared = 0;
  let p = 0;
  for (let i = 0; i < count; i++) {
    if (p + 46 > dir.length || dv.getUint32(p, true) !== CENTRAL)
      throw new ArchiveError('its list of files is cut short');
    const flags = dv.getUint16(p + 8, true);
    const nameLength = dv.getUint16(p + 28, true);
    const extraLength = dv.getUint16(p + 30, true);
    const commentLength = dv.getUint16(p + 32, true);
    const nameBytes = dir.subarray(p + 46, p + 46 + nameLength);
    const entry: ArchiveEntry = {
      filename: (flags & 0x800 ? utf8 : latin1).decode(nameBytes),
      method: dv.getUint16(p + 10, true),
      compressedSize: dv.getUint32(p + 20, true),
      uncompressedSize: dv.getUint32(p + 24, true),
      offset: dv.getUint32(p + 42, true),
    };
    declared += entry.uncompressedSize;
    entries.push(entry);
    p += 46 + nameLength + extraLength + commentLength;
  }
  if (declared > MAX_BOOK_BYTES) throw new ArchiveError(`its files together are larger than ${inMib(MAX_BOOK_BYTES)}`);
  return entries;
}

/**
 * Compressed input handed to the inflater at a time. The inflater unpacks a
 * whole piece before its output can be looked at, and deflate unpacks to at
 * most about 1,032 times its size, so this bounds what a bomb makes before it
 * is stopped to about 16 MB.
 */
const INFLATE_PIECE_BYTES = 16 * 1024;

/** Inflates raw deflate data, failing once the output passes `limit` bytes. */
async function inflateCapped(compressed: Uint8Array<ArrayBuffer>, limit: number, name: string): Promise<Uint8Array> {
  const inflater = new DecompressionStream('deflate-raw');
  const writer = inflater.writable.getWriter();
  const reader = inflater.readable.getReader();
  const feeding = (async () => {
    for (let at = 0; at < compressed.length; at += INFLATE_PIECE_BYTES)
      await writer.write(compressed.subarray(at, at + INFLATE_PIECE_BYTES));
    await writer.close();
  })();
  // A failure while feeding shows on the reading side as well.
  feeding.catch(() => undefined);
  const chunks: Uint8Array[] = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit)
        throw new ArchiveError(`${showName(name)} unpacks to more than the ${limit} bytes it declares`);
      chunks.push(value);
    }
  } catch (e) {
    reader.cancel().catch(() => undefined);
    if (e instanceof ArchiveError) throw e;
    throw new ArchiveError(`${showName(name)} cannot be unpacked`, { cause: e });
  }
  if (chunks.length === 1) return chunks[0] as Uint8Array;
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

export async function readArchiveEntry(file: Blob, entry: ArchiveEntry): Promise<Uint8Array> {
  const name = entry.filename;
  if (entry.uncompressedSize > MAX_ENTRY_BYTES || entry.compressedSize > MAX_ENTRY_BYTES)
    throw new ArchiveError(`${showName(name)} is larger than ${inMib(MAX_ENTRY_BYTES)}`);
  const head = await bytesOf(file, entry.offset, entry.offset + 30);
  const hv = new DataView(head.buffer, head.byteOffset, head.byteLength);
  if (head.length < 30 || hv.getUint32(0, true) !== LOCAL) throw new ArchiveError(`${showName(name)} is missing`);
  const start = entry.offset + 30 + hv.getUint16(26, true) + hv.getUint16(28, true);
  const end = start + entry.compressedSize;
  if (end > file.size) throw new ArchiveError(`${showName(name)} is cut short`);
  if (entry.method === 0) {
    if (entry.compressedSize !== entry.uncompressedSize) throw new ArchiveError(`${showName(name)} has a wrong size`);
    return bytesOf(file, start, end);
  }
  if (entry.method === 8) return inflateCapped(await bytesOf(file, start, end), entry.uncompressedSize, name);
  throw new ArchiveError(`${showName(name)} uses a compression method we cannot read`);
}
