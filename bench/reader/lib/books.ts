// The 2 MB EPUB the reader's benchmarks open: generated, so the same bytes
// (and hash) on every machine; a title makes another book of the same size.
import { makeLongEpub } from '@ovra/renderer/testing';

export const TWO_MB_BOOK_TITLE = 'Long Book';

export function twoMegabyteEpub(title = TWO_MB_BOOK_TITLE): Uint8Array {
  const bytes = makeLongEpub(40, 140, 60, title);
  if (bytes.length < 1.9e6 || bytes.length > 2.3e6)
    throw new Error(`the book is ${bytes.length} bytes, not about 2 MB`);
  return bytes;
}
