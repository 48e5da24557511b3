// Ordering and grouping the book list.
import type { LibraryGroupMode, LibrarySortKey, LibrarySortOrder } from '../settings/libraryView';
import type { BookRecord } from './records';
import { effectiveStatus, progressPercent } from './status';

type Compare = (a: BookRecord, b: BookRecord) => number;

const collator = new Intl.Collator();

const byTitle: Compare = (a, b) => collator.compare(a.titleSort ?? a.title, b.titleSort ?? b.title);

const byNumber =
  (field: (book: BookRecord) => number | undefined): Compare =>
  (a, b) =>
    (field(a) ?? 0) - (field(b) ?? 0);

const COMPARE: Record<LibrarySortKey, Compare> = {
  title: byTitle,
  author: (a, b) => collator.compare(a.authorSort ?? a.author ?? '', b.authorSort ?? b.author ?? ''),
  format: (a, b) => (a.format < b.format ? -1 : a.format > b.format ? 1 : 0),
  updated: byNumber((book) => book.updatedAt),
  created: byNumber((book) => book.createdAt),
  published: byNumber((book) => book.publishedAt),
  finished: byNumber((book) => book.finishedAt),
  progress: byNumber((book) => progressPercent(book.progress)),
  series: (a, b) => {
    const nameA = (a.groupName ?? '').toLowerCase();
    const nameB = (b.groupName ?? '').toLowerCase();
    if (nameA !== nameB) return nameA < nameB ? -1 : 1;
    return (a.seriesIndex ?? 0) - (b.seriesIndex ?? 0);
  },
};

/**
 * A sorted copy. "desc" reverses the key, but ties are always broken by title
 * ascending, so a reversed list stays readable within equal keys.
 */
export function sortBooks(books: readonly BookRecord[], key: LibrarySortKey, order: LibrarySortOrder = 'asc') {
  const compare = COMPARE[key];
  const sign = order === 'desc' ? -1 : 1;
  return [...books].sort((a, b) => {
    const primary = sign * compare(a, b);
    if (primary !== 0 || key === 'title') return primary;
    return byTitle(a, b);
  });
}

export interface BookGroup {
  key: string;
  label: string;
  books: BookRecord[];
}

/** The key of the group of books without a value. */
export const NO_GROUP_KEY = '__none';

function groupOf(book: BookRecord, mode: Exclude<LibraryGroupMode, 'none'>): { key: string; label: string } {
  const none = { key: NO_GROUP_KEY, label: '' };
  switch (mode) {
    case 'author':
    case 'language': {
      const value = (mode === 'author' ? book.author : book.primaryLanguage)?.trim();
      return value ? { key: value.toLowerCase(), label: value } : none;
    }
    case 'series': {
      const name = book.groupName?.trim();
      if (!name) return none;
      return { key: book.groupId?.trim() || name.toLowerCase(), label: name };
    }
    case 'format':
      return { key: book.format, label: book.format };
    case 'status': {
      const status = effectiveStatus(book);
      return { key: status, label: status };
    }
  }
}

/**
 * Groups in the order their first book appears, labelled by the first spelling
 * met; books without a value form the last group.
 */
export function groupBooks(books: readonly BookRecord[], mode: LibraryGroupMode): BookGroup[] {
  if (mode === 'none') return [{ key: 'all', label: '', books: [...books] }];
  const groups = new Map<string, BookGroup>();
  for (const book of books) {
    const { key, label } = groupOf(book, mode);
    const group = groups.get(key);
    if (group) group.books.push(book);
    else groups.set(key, { key, label, books: [book] });
  }
  const ordered = [...groups.values()];
  const none = ordered.findIndex((group) => group.key === NO_GROUP_KEY);
  if (none >= 0) ordered.push(...ordered.splice(none, 1));
  return ordered;
}
