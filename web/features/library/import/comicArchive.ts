// RAR and 7z comics are read by the desktop host (the webview has no reader
// for them). Import reaches it through this one function, so the page and
// its tests can supply their own.

import type { ComicArchiveEntry, ComicFailure } from '../../../core/bookImport';

export type ComicArchiveResult = { entries: ComicArchiveEntry[] } | { error: ComicFailure; message?: string };

export type ReadComicArchive = (file: File) => Promise<ComicArchiveResult>;

/** Until the host offers its archive command, RAR and 7z comics cannot be converted. */
export const readComicArchiveUnavailable: ReadComicArchive = async () => ({
  error: 'failed',
  message: 'Reading RAR and 7z archives needs the desktop app',
});
