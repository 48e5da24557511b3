// The host and library of this page, for opening launch files. Only the
// desktop host has any; in a plain browser there is nothing to open.
import { hashBlob } from '../../../core/bookImport';
import { APP_PLATFORM } from '../../../core/platform';
import { getHostClient, onLaunchFiles, readLaunchFile, takeLaunchFiles } from '../../host';
import { createHostComicArchiveReader, getLibraryStore, importBookFile, readOpenableBookDetails } from '../../library';
import { loadSystemSettings } from '../../settings';
import type { LaunchDeps } from './useLaunchFiles';

let deps: LaunchDeps | undefined;

export function pageLaunchDeps(): LaunchDeps | undefined {
  if (APP_PLATFORM !== 'desktop-host') return undefined;
  // Reached when used, not when the frame renders: the build draws the
  // frame outside any window.
  const client = () => getHostClient(APP_PLATFORM);
  deps ??= {
    takeFiles: () => takeLaunchFiles(client()),
    readFile: (token) => readLaunchFile(client(), token),
    listen: (onFiles) => onLaunchFiles(client(), onFiles),
    findBook: async (file) => {
      const store = getLibraryStore();
      const hash = await hashBlob(file);
      const [book, stored] = await Promise.all([store.getBook(hash), store.getBookFile(hash)]);
      return book && stored ? { hash, format: book.format } : undefined;
    },
    importFile: async (file) => {
      const enrichOnline = await loadSystemSettings().then(
        (settings) => settings.autoMatchMetadata,
        () => false,
      );
      return importBookFile(
        getLibraryStore(),
        file,
        { enrichOnline },
        { readComicArchive: createHostComicArchiveReader(client()), readDetails: readOpenableBookDetails },
      );
    },
  };
  return deps;
}
