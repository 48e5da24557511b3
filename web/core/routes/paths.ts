// Addresses of pages that take a parameter, built in one place.

/** A book's detail page. */
export function bookPath(hash: string): string {
  return `/book?hash=${encodeURIComponent(hash)}`;
}

/** The reader at the book's saved position, or at `cfi` when given. */
export function readerPath(hash: string, cfi?: string | null): string {
  const base = `/reader?book=${encodeURIComponent(hash)}`;
  return cfi ? `${base}&loc=${encodeURIComponent(cfi)}` : base;
}

export function listenPath(hash: string): string {
  return `/listen?hash=${encodeURIComponent(hash)}`;
}

/** Where a book is opened: the player for audiobooks, the reader for the rest. */
export function openBookPath(book: { hash: string; format: string }): string {
  return book.format === 'AUDIO' ? listenPath(book.hash) : readerPath(book.hash);
}
