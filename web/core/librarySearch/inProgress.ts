// The books being read, for the library's "continue" rows.

import { type BookRecord, effectiveStatus } from '../library';

export function inProgress<B extends Pick<BookRecord, 'readingStatus' | 'progress'>>(books: readonly B[]): B[] {
  return books.filter((book) => effectiveStatus(book) === 'reading');
}
