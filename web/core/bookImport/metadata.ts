// The metadata import reads from a book, whatever its source: the book
// engine, ComicInfo.xml, Markdown front matter or a text file's name. It is
// the engine's record with every field optional, since each source gives
// only some, and without the script hints the library does not keep.
import type { BookMetadata } from '@ovra/renderer';

export type ImportMetadata = Partial<Omit<BookMetadata, 'titleLang' | 'titleDir' | 'authorLang' | 'authorDir'>>;
