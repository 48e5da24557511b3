// A ZIP writer for the archives we generate (EPUB from text, CBZ from other
// comic archives). Entries are stored uncompressed with one fixed date, in
// the order given, so the same entries always give the same bytes — and so
// the same book hash — on every machine, in every time zone.

export interface StoredZipEntry {
  path: string;
  bytes: Uint8Array;
}

// 1980-01-01 00:00:00, the earliest time a DOS date can hold.
const DOS_TIME = 0;
const DOS_DATE = (1 << 5) | 1;
// Marks an entry name as UTF-8 rather than the DOS code page.
const UTF8_NAME_FLAG = 1 << 11;
// ZIP without its 64-bit extension counts entries and bytes in 16 and 32 bits.
export const MAX_ZIP_ENTRIES = 0xffff;
export const MAX_ZIP_BYTES = 0xffffffff;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(bytes: Uint8Array): number {
  let crc = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) crc = (CRC_TABLE[(crc ^ (bytes[i] as number)) & 0xff] as number) ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

export class ZipTooLargeError extends Error {
  override name = 'ZipTooLargeError';
}

export function writeStoredZip(entries: readonly StoredZipEntry[]): Uint8Array<ArrayBuffer> {
  if (entries.length > MAX_ZIP_ENTRIES) throw new ZipTooLargeError(`Too many files for an archive: ${entries.length}`);
  const encoder = new TextEncoder();
  const parts = entries.map((entry) => {
    const name = encoder.encode(entry.path);
    return {
      name,
      bytes: entry.bytes,
      crc: crc32(entry.bytes),
      flags: /^[\x20-\x7e]*$/.test(entry.path) ? 0 : UTF8_NAME_FLAG,
    };
  });
  let offset = 0;
  const offsets: number[] = [];
  for (const part of parts) {
    offsets.push(offset);
    offset += 30 + part.name.length + part.bytes.length;
  }
  const directoryStart = offset;
  const directorySize = parts.reduce((sum, part) => sum + 46 + part.name.length, 0);
  const total = directoryStart + directorySize + 22;
  if (total > MAX_ZIP_BYTES) throw new ZipTooLargeError(`The archive would exceed 4 GiB: ${total} bytes`);

  const out = new Uint8Array(total);
  const view = new DataView(out.buffer);
  let at = 0;
  const u16 = (v: number) => {
    view.setUint16(at, v, true);
    at += 2;
  };
  const u32 = (v: number) => {
    view.setUint32(at, v, true);
    at += 4;
  };
  const put = (bytes: Uint8Array) => {
    out.set(bytes, at);
    at += bytes.length;
  };
  // Fields shared by the local header and the central directory record,
  // from "version needed" to "extra field length".
  const common = (part: (typeof parts)[number]) => {
    u16(10);
    u16(part.flags);
    u16(0);
    u16(DOS_TIME);
    u16(DOS_DATE);
    u32(part.crc);
    u32(part.bytes.length);
    u32(part.bytes.length);
    u16(part.name.length);
    u16(0);
  };
  for (const part of parts) {
    u32(0x04034b50);
    common(part);
    put(part.name);
    put(part.bytes);
  }
  parts.forEach((part, i) => {
    u32(0x02014b50);
    u16(20);
    common(part);
    u16(0); // comment length
    u16(0); // disk number
    u16(0); // internal attributes
    u32(0); // external attributes
    u32(offsets[i] as number);
    put(part.name);
  });
  u32(0x06054b50);
  u16(0);
  u16(0);
  u16(parts.length);
  u16(parts.length);
  u32(directorySize);
  u32(directoryStart);
  u16(0);
  return out;
}
