// What the book list shows: the filters in the order they apply, the types a
// library holds, the continue row and the grid's column count.
import { LIBRARY_COLUMNS_MAX, LIBRARY_COLUMNS_MIN, type LibraryViewSettings } from '../settings/libraryView';
import type { BookRecord } from './records';
import { effectiveStatus } from './status';

export const STATUS_FILTERS = ['all', 'reading', 'finished', 'unread'] as const;
export type StatusFilter = (typeof STATUS_FILTERS)[number];

export const BOOK_TYPES = ['book', 'pdf', 'audio'] as const;
export type BookType = (typeof BOOK_TYPES)[number];

export interface BookFilters {
  status: StatusFilter;
  /** `null` shows every type. */
  type: BookType | null;
  /** Hashes of the chosen collection; `null` shows every book. */
  collection: ReadonlySet<string> | null;
  text: string;
}

export const NO_BOOK_FILTERS: BookFilters = { status: 'all', type: null, collection: null, text: '' };

export function bookType(book: Pick<BookRecord, 'format'>): BookType {
  if (book.format === 'AUDIO') return 'audio';
  return book.format === 'PDF' ? 'pdf' : 'book';
}

/** The types present, in chip order; chips are offered only for two or more. */
export function presentBookTypes(books: readonly Pick<BookRecord, 'format'>[]): BookType[] {
  const present = new Set(books.map(bookType));
  return BOOK_TYPES.filter((type) => present.has(type));
}

/** Status, then type, then collection, then text over the title and author. */
export function filterBooks(books: readonly BookRecord[], filters: BookFilters): BookRecord[] {
  const needle = filters.text.trim().toLowerCase();
  return books.filter(
    (book) =>
      (filters.status === 'all' || effectiveStatus(book) === filters.status) &&
      (filters.type === null || bookType(book) === filters.type) &&
      (filters.collection === null || filters.collection.has(book.hash)) &&
      (needle === '' || `${book.title} ${book.author ?? ''}`.toLowerCase().includes(needle)),
  );
}

export const CONTINUE_ROW_MAX = 8;

/** Books in reading status, in list order, for the row above the list. */
export function continueRow(books: readonly BookRecord[]): BookRecord[] {
  return books.filter((book) => effectiveStatus(book) === 'reading').slice(0, CONTINUE_ROW_MAX);
}

/** − from the minimum returns to automatic; + from automatic starts at the minimum. */
export function stepColumns(columns: number, step: 1 | -1, max = LIBRARY_COLUMNS_MAX): number {
  if (columns === 0) return step > 0 ? LIBRARY_COLUMNS_MIN : 0;
  const next = columns + step;
  if (next < LIBRARY_COLUMNS_MIN) return 0;
  return Math.min(next, max);
}

/** Below this width the saved column count gives way to the automatic one. */
export const SAVED_COLUMNS_MIN_WIDTH = 768;

/** The saved count on wide windows, else 3 to 7 by width. */
export function gridColumns(saved: number, windowWidth: number): number {
  if (saved > 0 && windowWidth >= SAVED_COLUMNS_MIN_WIDTH) return saved;
  if (windowWidth < 640) return 3;
  if (windowWidth < 900) return 4;
  if (windowWidth < 1200) return 5;
  if (windowWidth < 1600) return 6;
  return 7;
}

export function isDefaultView(view: LibraryViewSettings, defaults: LibraryViewSettings): boolean {
  return (Object.keys(defaults) as (keyof LibraryViewSettings)[]).every((key) => view[key] === defaults[key]);
}
