// RAR and 7z comic archives, which the page cannot read itself: the desktop
// host reads them with libarchive. The archive is uploaded once, listed, and
// the wanted files are read one by one in archive order, which the host
// serves from a single pass even in solid archives. In a plain browser this
// fails with HostUnavailableError, as every host command does.
import { type ArchiveEntry, HostCommand } from '../../core/hostCommands';
import { HOST_ERROR_CODES } from '../../core/hostProtocol.generated';
import type { HostClient } from './client';
import { HostCancelledError, HostError, HostUnavailableError } from './errors';

export type { ArchiveEntry } from '../../core/hostCommands';

export interface ArchiveFile {
  path: string;
  bytes: Uint8Array;
}

export interface ReadArchiveOptions {
  // Which listed files to read; all of them when left out.
  filter?: (entry: ArchiveEntry) => boolean;
  signal?: AbortSignal;
}

// The archive, or a file taken from it, is password-protected.
export class ArchiveEncryptedError extends Error {
  override name = 'ArchiveEncryptedError';
  constructor(options?: { cause?: unknown }) {
    super('The archive is password-protected', options);
  }
}

// The archive could not be read: damaged, of another format, past the host's
// limits, or the host failed. `code` is the host's error code, or the
// client's (see CLIENT_ERROR_CODES).
export class ArchiveReadError extends Error {
  override name = 'ArchiveReadError';
  constructor(
    message: string,
    readonly code: string,
    options?: { cause?: unknown },
  ) {
    super(message, options);
  }
}

type ArchiveClient = Pick<HostClient, 'invoke' | 'upload' | 'fetchBlob'>;

// Encryption and every other failure become the two archive errors; a
// missing host and a cancellation keep their own classes, so callers can
// tell "needs the desktop app" and "called off" from a bad archive.
function archiveError(error: unknown): unknown {
  if (error instanceof ArchiveEncryptedError || error instanceof ArchiveReadError) return error;
  if (error instanceof HostUnavailableError || error instanceof HostCancelledError) return error;
  if (error instanceof HostError) {
    if (error.code === HOST_ERROR_CODES.encrypted) return new ArchiveEncryptedError({ cause: error });
    return new ArchiveReadError(error.message, error.code, { cause: error });
  }
  const message = error instanceof Error ? error.message : String(error);
  return new ArchiveReadError(`The archive could not be read: ${message}`, 'unknown', { cause: error });
}

// Reads the files of a RAR, 7z or ZIP archive that pass the filter, in
// archive order. Fails with ArchiveEncryptedError when the archive holds
// password-protected data or a file taken is protected, ArchiveReadError for
// any other failure of the archive, HostUnavailableError without the host.
export async function readArchiveEntries(
  client: ArchiveClient,
  file: Blob,
  options: ReadArchiveOptions = {},
): Promise<{ entries: ArchiveFile[] }> {
  const { filter = () => true, signal } = options;
  try {
    signal?.throwIfAborted();
    const upload = await client.upload(await file.arrayBuffer());
    const listing = await client.invoke(HostCommand.ArchiveOpen, { upload });
    try {
      const taken = listing.entries.filter((entry) => filter(entry));
      if (listing.encrypted || taken.some((entry) => entry.encrypted)) throw new ArchiveEncryptedError();
      const entries: ArchiveFile[] = [];
      for (const entry of taken) {
        signal?.throwIfAborted();
        const { blob } = await client.invoke(HostCommand.ArchiveRead, { rid: listing.rid, index: entry.index });
        entries.push({ path: entry.path, bytes: await client.fetchBlob(blob) });
      }
      return { entries };
    } finally {
      // A close that fails changes nothing for the caller: the host drops
      // an archive left open once it has been idle for a while.
      await client.invoke(HostCommand.ArchiveClose, { rid: listing.rid }).catch(() => undefined);
    }
  } catch (error) {
    throw signal?.aborted ? signal.reason : archiveError(error);
  }
}
