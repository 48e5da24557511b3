// What the reading screen reads, writes and opens books with, handed in so a
// test can give it its own database and engine.
import type { BookHandle, OpenBookOptions } from '@ovra/renderer';
import type { StringStorage } from '../../../core/reader/settings';
import type { LibraryStore } from '../../library';
import type { FontStore } from '../stores/fontStore';

export interface ReaderDeps {
  store: Pick<LibraryStore, 'getBook' | 'getBookFile' | 'getConfig' | 'updateConfig' | 'updateBook'>;
  openBook(options: OpenBookOptions): Promise<BookHandle>;
  /** Tells the rest of the app that the library changed. */
  notifyLibraryChange(): void;
  /** Opens a link of the book outside the app. */
  openExternal?(href: string): void;
  /** Web Storage for the view settings, presets and tap zones; absent where refused. */
  storage?: StringStorage;
  /** The reader's custom fonts. */
  fonts?: FontStore;
}
