// The stores of this page, for the library's routes.
import { APP_PLATFORM } from '../../../core/platform';
import { getHostClient } from '../../host';
import { loadSystemSettings } from '../../settings';
import { createHostComicArchiveReader } from '../import/comicArchive';
import { enrichBookOnline } from '../import/enrichBookOnline';
import { importBookFile } from '../import/importBookFile';
import { getLibrarySearchStore } from '../search/searchStore';
import { getLibraryStore } from '../stores/pageLibraryStore';
import { getUserListsStore } from '../stores/userListsStore';
import type { LibraryScreenDeps } from './libraryScreenDeps';

let deps: LibraryScreenDeps | undefined;

export function pageLibraryDeps(): LibraryScreenDeps {
  deps ??= {
    store: getLibraryStore(),
    lists: getUserListsStore(),
    searchStore: getLibrarySearchStore(),
    importFile: async (file) => {
      // The setting is read per file, so a change made meanwhile applies to the next one.
      const enrichOnline = await loadSystemSettings().then(
        (settings) => settings.autoMatchMetadata,
        () => false,
      );
      const readComicArchive = createHostComicArchiveReader(getHostClient(APP_PLATFORM));
      return importBookFile(getLibraryStore(), file, { enrichOnline }, { readComicArchive });
    },
    matchOnline: (hash) => enrichBookOnline(getLibraryStore(), hash),
  };
  return deps;
}
