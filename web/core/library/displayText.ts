// Turning stored values into what the library shows.

const BOOK_FILE_EXTENSION = /\.(epub|mobi|azw3?|fb2\.zip|fb2|fbz|cbz|cbr|cb7|pdf|txt|md|markdown)$/i;

/** A file name's title: the name without a book-file extension, trimmed. */
export function stripBookFileExtension(name: string): string {
  return name.trim().replace(BOOK_FILE_EXTENSION, '').trim();
}

export function displayTitle(title: string): string {
  return stripBookFileExtension(title);
}

/** Optional blanks, then "http://", "https://" or "www." followed by something. */
export function looksLikeUrl(text: string): boolean {
  return /^\s*(?:https?:\/\/|www\.)\S/i.test(text);
}

/** The author, unless the metadata put a web address there. */
export function displayAuthor(author: string | undefined): string | undefined {
  return author === undefined || looksLikeUrl(author) ? undefined : author;
}

/** Epoch ms of a date text; a bare year is 1 January of that year, UTC. */
export function parseDateToEpochMs(text: string): number | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  if (/^\d{4}$/.test(trimmed)) return Date.UTC(Number(trimmed), 0, 1);
  const parsed = Date.parse(trimmed);
  return Number.isNaN(parsed) ? undefined : parsed;
}

const BYTE_UNITS = ['B', 'KB', 'MB', 'GB'] as const;

/** "512 B", "1.5 KB", "120 MB"; nothing for sizes that are not above 0. */
export function formatBytes(bytes: number): string | undefined {
  if (!Number.isFinite(bytes) || bytes <= 0) return undefined;
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < BYTE_UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const number = unit === 0 || value >= 100 ? String(Math.round(value)) : value.toFixed(1);
  return `${number} ${BYTE_UNITS[unit]}`;
}
