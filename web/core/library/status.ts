// Reading status and progress as the library shows them.
import type { BookPatch, BookRecord, ProgressPair, ReadingStatus } from './records';

/** Books that are not tombstones. */
export function activeBooks<T extends Pick<BookRecord, 'deletedAt'>>(books: readonly T[]): T[] {
  return books.filter((book) => book.deletedAt === undefined);
}

/** The whole percent read, or `undefined` when the pair says nothing. */
export function progressPercent(progress: ProgressPair | undefined): number | undefined {
  if (!progress) return undefined;
  const [current, total] = progress;
  if (!Number.isFinite(current) || !Number.isFinite(total) || total <= 0) return undefined;
  return Math.min(100, Math.max(0, Math.round((current / total) * 100)));
}

/** The explicit status, else one read off the progress. */
export function effectiveStatus(book: Pick<BookRecord, 'readingStatus' | 'progress'>): ReadingStatus {
  if (book.readingStatus) return book.readingStatus;
  const percent = progressPercent(book.progress);
  if (percent === undefined || percent === 0) return 'unread';
  return percent === 100 ? 'finished' : 'reading';
}

/** The change that sets a book's status; the first time it was finished is kept. */
export function readingStatusPatch(
  book: Pick<BookRecord, 'finishedAt'> | undefined,
  status: ReadingStatus,
  now: number,
): BookPatch {
  const patch: BookPatch = { readingStatus: status, updatedAt: now };
  if (status === 'finished') patch.finishedAt = book?.finishedAt ?? now;
  return patch;
}
