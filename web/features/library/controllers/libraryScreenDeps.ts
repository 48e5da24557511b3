// What the library screens read and write, handed in so a test can give each
// screen its own databases.
import type { SystemSettingsStore } from '../../settings';
import type { LibrarySearchStore } from '../search/searchStore';
import type { LibraryStore } from '../stores/libraryStore';
import type { UserListsStore } from '../stores/userListsStore';
import type { ImportOne } from './importFiles';

export interface LibraryScreenDeps {
  store: LibraryStore;
  lists: UserListsStore;
  searchStore: LibrarySearchStore;
  /** The settings store; the page's own when absent. */
  settings?: SystemSettingsStore;
  /** Imports one picked or dropped file; without it the screens offer no import. */
  importFile?: ImportOne;
  /**
   * Completes a book's missing details from the online catalogue and tells
   * whether anything changed; without it the book page offers no matching.
   */
  matchOnline?: (hash: string) => Promise<boolean>;
}
