// Pages of a RAR or 7z comic, as the host's archive reader gives them, made
// into a CBZ the reader opens natively.

import { writeStoredZip, type StoredZipEntry } from './storedZip';

export const CBZ_MEDIA_TYPE = 'application/vnd.comicbook+zip';
/** Archives with more files than this are refused rather than converted. */
export const MAX_COMIC_ENTRIES = 20_000;

export interface ComicArchiveEntry {
  path: string;
  bytes: Uint8Array;
  /** False for folders, links and other entries that are not regular files. */
  regular?: boolean;
  encrypted?: boolean;
}

export type ComicFailure = 'encrypted' | 'failed';

export class ComicConversionError extends Error {
  override name = 'ComicConversionError';
  constructor(
    readonly reason: ComicFailure,
    message: string,
  ) {
    super(message);
  }
}

const IMAGE_PATH = /\.(?:jpe?g|png|webp|avif|gif|bmp|svg|jxl)$/i;
const isComicInfo = (path: string) => /(?:^|\/)comicinfo\.xml$/i.test(path);
/** The files a comic keeps: its images and its ComicInfo.xml. */
export const isComicFilePath = (path: string): boolean => IMAGE_PATH.test(path) || isComicInfo(path);

// Pages sort as a reader counts them: 2 before 10, "a" beside "A", "é" beside "e".
// One fixed locale keeps the order the same on every machine.
const PAGE_ORDER = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });
export const comparePagePaths = (a: string, b: string): number =>
  PAGE_ORDER.compare(a, b) || (a < b ? -1 : a > b ? 1 : 0);

/** A path inside the archive, with no way out of it: forward slashes, no "." or ".." steps, no leading slash. */
export function normalizeEntryPath(path: string): string {
  return path
    .replace(/\\/g, '/')
    .split('/')
    .filter((step) => step !== '' && step !== '.' && step !== '..')
    .join('/');
}

const lowerExtension = (path: string) => path.replace(/\.[^./]+$/, (ext) => ext.toLowerCase());

export function buildCbz(entries: readonly ComicArchiveEntry[]): Uint8Array<ArrayBuffer> {
  if (entries.length > MAX_COMIC_ENTRIES) {
    throw new ComicConversionError('failed', `too many files in archive (${entries.length})`);
  }
  const kept = new Map<string, StoredZipEntry>();
  for (const entry of entries) {
    const path = normalizeEntryPath(entry.path);
    if (entry.regular === false || entry.bytes.length === 0 || path === '') continue;
    if (!isComicFilePath(path)) continue;
    if (entry.encrypted) throw new ComicConversionError('encrypted', 'archive is password-protected');
    const name = lowerExtension(path);
    if (!kept.has(name)) kept.set(name, { path: name, bytes: entry.bytes });
  }
  const taken = [...kept.values()];
  if (!taken.some((entry) => IMAGE_PATH.test(entry.path))) {
    throw new ComicConversionError('failed', 'no images in archive');
  }
  return writeStoredZip(taken.sort((a, b) => comparePagePaths(a.path, b.path)));
}

export const cbzNameFor = (pickedName: string): string => `${pickedName.replace(/\.(?:cbr|cb7)$/i, '')}.cbz`;
