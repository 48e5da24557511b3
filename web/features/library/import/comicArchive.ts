// RAR and 7z comics are read by the desktop host (the webview has no reader
// for them). Import reaches it through this one function, so the page and
// its tests can supply their own.

import { type ComicArchiveEntry, type ComicFailure, isComicFilePath } from '../../../core/bookImport';
import { ArchiveEncryptedError, type HostClient, readArchiveEntries } from '../../host';

export type ComicArchiveResult = { entries: ComicArchiveEntry[] } | { error: ComicFailure; message?: string };

export type ReadComicArchive = (file: File) => Promise<ComicArchiveResult>;

/** For tests and builds without a host: RAR and 7z comics cannot be converted. */
export const readComicArchiveUnavailable: ReadComicArchive = async () => ({
  error: 'failed',
  message: 'Reading RAR and 7z archives needs the desktop app',
});

/**
 * Reads the comic through the host, taking only the files a comic keeps, so
 * other large files in the archive never cross to the page. In a plain
 * browser the host client fails, and so does the conversion.
 */
export function createHostComicArchiveReader(
  client: Pick<HostClient, 'invoke' | 'upload' | 'fetchBlob'>,
): ReadComicArchive {
  return async (file) => {
    try {
      return await readArchiveEntries(client, file, { filter: (entry) => isComicFilePath(entry.path) });
    } catch (error) {
      const message = error instanceof Error ? error.message : String(error);
      return { error: error instanceof ArchiveEncryptedError ? 'encrypted' : 'failed', message };
    }
  };
}
