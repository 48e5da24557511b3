// What the reader's address asks for, read from untrusted text: any page, a
// link in a note or another device may have built it.
export interface ReaderParams {
  /** The book's hash; null when the address names no book at all. */
  book: string | null;
  /** A CFI to open at. */
  loc?: string;
  /** A fraction of the book, 0..1, to open at. */
  frac?: number;
}

// A CFI names a path through a few documents; anything this long is not one
// and is not worth handing to the engine.
export const MAX_LOCATION_LENGTH = 4096;

export function parseReaderParams(search: URLSearchParams): ReaderParams {
  const book = search.get('book')?.trim() || null;
  const params: ReaderParams = { book };
  const loc = search.get('loc')?.trim();
  if (loc && loc.length <= MAX_LOCATION_LENGTH) params.loc = loc;
  const fracText = search.get('frac')?.trim();
  // Number('') is 0, so an empty parameter must not count as the start of the book.
  const frac = fracText ? Number(fracText) : Number.NaN;
  if (Number.isFinite(frac)) params.frac = Math.min(1, Math.max(0, frac));
  return params;
}

/**
 * Where a book opens: a fraction given in the address wins over every
 * location, then the address's location, then the position saved with the
 * book; with none, the engine's start.
 */
export type StartLocation = string | { fraction: number };

export function startLocation(params: ReaderParams, savedLocation: string | undefined): StartLocation | undefined {
  if (params.frac !== undefined) return { fraction: params.frac };
  if (params.loc) return params.loc;
  return savedLocation || undefined;
}
