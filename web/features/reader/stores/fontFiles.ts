// Font files in and out of the font store: a picked file becomes a record
// holding it as a data URL, and a stored record becomes a blob for the book.
import {
  type CustomFont,
  fontFamilyFromFileName,
  fontFormatOf,
  MAX_FONT_FILE_BYTES,
} from '../../../core/reader/settings';

export type FontImportFailure = 'unsupportedFormat' | 'tooLarge';

export class FontImportError extends Error {
  override name = 'FontImportError';
  constructor(readonly code: FontImportFailure) {
    super(code === 'unsupportedFormat' ? 'Unsupported font format' : 'Font file too large');
  }
}

const CHUNK = 0x8000;

/** The whole blob as a base64 data URL of its own type. */
export async function fileToDataUrl(blob: Blob): Promise<string> {
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += CHUNK) binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  return `data:${blob.type || 'application/octet-stream'};base64,${btoa(binary)}`;
}

/** The bytes of a base64 data URL as a blob, or undefined for anything else. */
export function dataUrlToBlob(dataUrl: string): Blob | undefined {
  const match = /^data:([\w.+/-]*)(;base64)?,(.*)$/s.exec(dataUrl);
  if (!match?.[2]) return undefined;
  try {
    const binary = atob(match[3] ?? '');
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return new Blob([bytes], { type: match[1] || 'application/octet-stream' });
  } catch {
    return undefined;
  }
}

function newFontId(now: number): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `font-${now}-${Math.random()}`;
}

/** The record a picked font file is stored as; throws `FontImportError` for files that are not fonts we read. */
export async function fontRecordFromFile(file: File, now = Date.now()): Promise<CustomFont> {
  const format = fontFormatOf(file.name);
  if (!format) throw new FontImportError('unsupportedFormat');
  if (file.size > MAX_FONT_FILE_BYTES) throw new FontImportError('tooLarge');
  return {
    id: newFontId(now),
    family: fontFamilyFromFileName(file.name),
    dataUrl: await fileToDataUrl(file),
    format,
    createdAt: now,
  };
}
