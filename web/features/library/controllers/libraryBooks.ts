// Use cases over one library book: removing it and opening it as an audiobook.
import {
  type AudiobookRecord,
  type AudioPosition,
  type BookNote,
  type BookRecord,
  type ReadingStatus,
  readingStatusPatch,
} from '../../../core/library';
import { getLibrarySearchStore } from '../search/searchStore';
import type { LibraryStore } from '../stores/libraryStore';
import { getUserListsStore, type UserListsStore } from '../stores/userListsStore';

/** What else holds data about a book. Summaries live in another feature, which hands its removal in; the search index is this page's unless one is given. */
export interface RemovalHooks {
  lists?: UserListsStore;
  removeFromSearchIndex?: (hash: string) => Promise<unknown>;
  removeSummaries?: (hash: string) => Promise<unknown>;
}

/**
 * Removes a book from this device: its search index entries and summaries
 * (failures there do not stop the removal), its place in every collection,
 * then its records and files. The cloud copy and the synced book row stay.
 */
export async function removeBookFromLibrary(
  store: LibraryStore,
  hash: string,
  hooks: RemovalHooks = {},
): Promise<void> {
  const removeFromSearchIndex =
    hooks.removeFromSearchIndex ?? ((book: string) => getLibrarySearchStore().deleteBook(book));
  for (const hook of [removeFromSearchIndex, hooks.removeSummaries]) {
    try {
      await hook?.(hash);
    } catch {
      // A stale index entry or summary is harmless; the book itself must go.
    }
  }
  (hooks.lists ?? getUserListsStore()).removeBookEverywhere(hash);
  await store.deleteBook(hash);
}

export interface LibraryAudiobook {
  book: BookRecord;
  audiobook: AudiobookRecord;
  audioPosition?: AudioPosition;
  booknotes: BookNote[];
  companionHash?: string;
}

/** An audiobook of the library with what the player needs, or nothing for other books. */
export async function loadLibraryAudiobook(store: LibraryStore, hash: string): Promise<LibraryAudiobook | undefined> {
  const [book, state] = await Promise.all([store.getBook(hash), store.getConfig(hash)]);
  if (book?.format !== 'AUDIO' || !state?.audiobook) return undefined;
  const result: LibraryAudiobook = { book, audiobook: state.audiobook, booknotes: state.booknotes ?? [] };
  if (state.audioPosition) result.audioPosition = state.audioPosition;
  if (state.companionHash) result.companionHash = state.companionHash;
  return result;
}

/** Sets a book's status as the user chose it; the first finishing time is kept. */
export function setReadingStatus(
  store: LibraryStore,
  hash: string,
  status: ReadingStatus,
  time = Date.now(),
): Promise<BookRecord | undefined> {
  return store.updateBook(hash, (current) => (current ? readingStatusPatch(current, status, time) : undefined));
}
