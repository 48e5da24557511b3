// Importing one picked file: converted when the reader cannot open its
// format, hashed, stored, described by a record, and optionally completed
// from the online catalogue afterwards.

import {
  bookMetaFields,
  buildCbz,
  CBZ_MEDIA_TYPE,
  cbzNameFor,
  ComicConversionError,
  convertTextToEpub,
  formatFromFilename,
  hashBlob,
  isAudioFile,
  isConvertedComicArchive,
  readBlobBytes,
  textKindOf,
} from '../../../core/bookImport';
import { stripBookFileExtension } from '../../../core/library';
import type { MessageKey } from '../../../i18n';
import { notifyLibraryChange } from '../controllers/libraryChange';
import type { LibraryStore } from '../stores/libraryStore';
import { type ImportAudiobookServices, importLocalAudiobook } from './importLocalAudiobook';
import { type BookDetails, readBookDetails } from './bookDetails';
import { BookRefusedError } from './bookRefusedError';
import { readComicArchiveUnavailable, type ReadComicArchive } from './comicArchive';
import { makeCoverThumbnail, type MakeThumbnail } from './coverThumbnail';
import { enrichBookOnline } from './enrichBookOnline';
import { withDefaults } from './services';

export type ImportResult =
  | { ok: true; hash: string; file: File; audio: boolean }
  | { ok: false; errorKey: MessageKey }
  | { ok: false; message: string };

export interface ImportOptions {
  /** The user's "match metadata online" setting. */
  enrichOnline: boolean;
}

export interface ImportServices extends Partial<ImportAudiobookServices> {
  readDetails: (file: File) => Promise<BookDetails>;
  readComicArchive: ReadComicArchive;
  makeThumbnail: MakeThumbnail;
  /** Started, never awaited, after a new book is stored. */
  enrich: (store: LibraryStore, hash: string) => Promise<boolean>;
  notify: () => void;
  now: () => number;
}

export const DEFAULT_IMPORT_SERVICES: ImportServices = {
  readDetails: (file) => readBookDetails(file),
  readComicArchive: readComicArchiveUnavailable,
  makeThumbnail: makeCoverThumbnail,
  enrich: (store, hash) => enrichBookOnline(store, hash),
  notify: notifyLibraryChange,
  now: Date.now,
};

const COMIC_ERROR_KEYS: Record<ComicConversionError['reason'], MessageKey> = {
  encrypted: 'reader.comicEncrypted',
  failed: 'reader.comicFailed',
};

async function convertComic(file: File, read: ReadComicArchive): Promise<File> {
  const archive = await read(file).catch((error: unknown) => ({
    error: 'failed' as const,
    message: error instanceof Error ? error.message : String(error),
  }));
  if ('error' in archive) throw new ComicConversionError(archive.error, archive.message ?? 'cannot read archive');
  return new File([buildCbz(archive.entries)], cbzNameFor(file.name), { type: CBZ_MEDIA_TYPE });
}

async function convertText(file: File, kind: 'md' | 'txt'): Promise<File> {
  const book = convertTextToEpub(await readBlobBytes(file), file.name, kind);
  return new File([book.bytes], book.name, { type: book.type });
}

async function storeCover(store: LibraryStore, hash: string, cover: Blob | undefined, thumbnail: MakeThumbnail) {
  if (!cover || cover.size === 0) return;
  try {
    await store.putBookCover(hash, await thumbnail(cover));
  } catch {
    // A book without its cover is still a book.
  }
}

export async function importBookFile(
  store: LibraryStore,
  file: File,
  options: ImportOptions,
  services: Partial<ImportServices> = {},
): Promise<ImportResult> {
  const use = withDefaults<ImportServices & Partial<ImportAudiobookServices>>(DEFAULT_IMPORT_SERVICES, services);
  try {
    if (isAudioFile(file)) {
      const { hash } = await importLocalAudiobook(store, [file], {}, use);
      use.notify();
      return { ok: true, hash, file, audio: true };
    }
    let stored = file;
    if (isConvertedComicArchive(file.name)) {
      try {
        stored = await convertComic(file, use.readComicArchive);
      } catch (error) {
        const reason = error instanceof ComicConversionError ? error.reason : 'failed';
        return { ok: false, errorKey: COMIC_ERROR_KEYS[reason] };
      }
    } else {
      const kind = textKindOf(file.name);
      if (kind) stored = await convertText(file, kind);
    }
    const hash = await hashBlob(stored);
    if (await store.getBook(hash)) {
      await store.putBookFile(hash, stored);
    } else {
      const details = await use.readDetails(stored);
      const meta = details.metadata ?? {};
      const now = use.now();
      // Record and file together: a window closed mid-import must not leave
      // a file the library cannot list, nor a record without its book.
      await store.putBookWithFile(
        {
          hash,
          format: formatFromFilename(stored.name) ?? 'EPUB',
          title: stripBookFileExtension(meta.title?.trim() ? meta.title : file.name),
          ...bookMetaFields(meta),
          createdAt: now,
          updatedAt: now,
          readingStatus: 'reading',
        },
        stored,
      );
      await storeCover(store, hash, details.cover, use.makeThumbnail);
      if (options.enrichOnline) void use.enrich(store, hash).catch(() => false);
    }
    use.notify();
    return { ok: true, hash, file: stored, audio: false };
  } catch (error) {
    if (error instanceof BookRefusedError) return { ok: false, errorKey: error.errorKey };
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}
