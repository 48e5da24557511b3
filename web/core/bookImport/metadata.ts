// The metadata import reads from a book, whatever its source: the book
// engine, ComicInfo.xml, Markdown front matter or a text file's name.

export interface ImportMetadata {
  title?: string;
  author?: string;
  titleSort?: string;
  authorSort?: string;
  language?: string;
  subtitle?: string;
  translator?: string;
  illustrator?: string;
  narrator?: string;
  publisher?: string;
  publishedDate?: string;
  subjects?: string[];
  description?: string;
  identifier?: string;
  seriesName?: string;
  seriesIndex?: number;
}
