// Format detection: which reader opens a file, decided from its first bytes,
// its name and its MIME type.

export type BookFormat = 'cbz' | 'fbz' | 'epub' | 'pdf' | 'mobi' | 'fb2';

export const FILE_NOT_FOUND = 'File not found';
export const FILE_TYPE_NOT_SUPPORTED = 'File type not supported';

/** How many leading bytes `detectFormat` needs. */
export const DETECT_BYTES = 68;

const ascii = (bytes: Uint8Array, from: number, to: number) => String.fromCharCode(...bytes.subarray(from, to));

export function detectFormat(head: Uint8Array, name: string, type: string): BookFormat | null {
  const lower = name.toLowerCase();
  if (head[0] === 0x50 && head[1] === 0x4b && head[2] === 0x03 && head[3] === 0x04) {
    if (type === 'application/vnd.comicbook+zip' || lower.endsWith('.cbz')) return 'cbz';
    if (type === 'application/x-zip-compressed-fb2' || lower.endsWith('.fb2.zip') || lower.endsWith('.fbz'))
      return 'fbz';
    return 'epub';
  }
  if (ascii(head, 0, 5) === '%PDF-') return 'pdf';
  if (head.length >= 68 && ascii(head, 60, 68) === 'BOOKMOBI') return 'mobi';
  if (type === 'application/x-fictionbook+xml' || lower.endsWith('.fb2')) return 'fb2';
  return null;
}
