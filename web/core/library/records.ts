// The library's two per-book records and what they hold. Both are keyed by the
// book hash; the book record carries metadata, the state record carries what
// the reader and the player remember about the book.

export const BOOK_FORMATS = ['EPUB', 'MOBI', 'AZW', 'AZW3', 'FB2', 'FBZ', 'CBZ', 'PDF', 'TXT', 'MD', 'AUDIO'] as const;
export type BookFormat = (typeof BOOK_FORMATS)[number];

export const READING_STATUSES = ['unread', 'reading', 'finished'] as const;
export type ReadingStatus = (typeof READING_STATUSES)[number];

/** [current, total] as the reader reports it. */
export type ProgressPair = [number, number];

/** Metadata of an academic paper kept with its book. */
export interface PaperMeta {
  title: string;
  authors: string[];
  [field: string]: string | number | boolean | string[];
}

export interface BookRecord {
  hash: string;
  format: BookFormat;
  title: string;
  titleSort?: string;
  author?: string;
  authorSort?: string;
  translator?: string;
  illustrator?: string;
  narrator?: string;
  primaryLanguage?: string;
  publisher?: string;
  description?: string;
  identifier?: string;
  tags?: string[];
  /** Series name. */
  groupName?: string;
  /** Series key: the series name trimmed and lower-cased. */
  groupId?: string;
  seriesIndex?: number;
  publishedAt?: number;
  /** A remote cover, for books whose cover is not stored here. */
  coverImageUrl?: string;
  /** Where the file was downloaded or clipped from. */
  url?: string;
  paper?: PaperMeta;
  createdAt: number;
  updatedAt: number;
  downloadedAt?: number;
  /** Set while a copy of the file is kept in the user's cloud. */
  uploadedAt?: number;
  readingStatus?: ReadingStatus;
  finishedAt?: number;
  progress?: ProgressPair;
  /** Metadata fingerprint, carried through sync unchanged. */
  metaHash?: string;
  /** A record carrying this is a tombstone and is never listed. */
  deletedAt?: number;
}

export interface AudioPosition {
  fileIndex: number;
  offsetMs: number;
  absoluteMs: number;
  chapterIndex: number;
  updatedAt: number;
}

export const NOTE_TYPES = ['annotation', 'bookmark', 'excerpt', 'audio-bookmark', 'ink'] as const;
export type NoteType = (typeof NOTE_TYPES)[number];

export interface NoteAudioPoint {
  absoluteMs: number;
  chapterIndex: number;
  offsetMs: number;
}

export interface BookNote {
  id: string;
  type: NoteType;
  cfi?: string;
  /** Page number in fixed layouts. */
  page?: number;
  text?: string;
  style?: string;
  color?: string;
  /** The user's comment. */
  note?: string;
  global?: boolean;
  createdAt?: number;
  updatedAt?: number;
  /** Soft deletion; the reader drops the note 30 days later. */
  deletedAt?: number;
  audio?: NoteAudioPoint;
  /** Pen strokes of an ink note, kept as the annotations feature wrote them. */
  strokes?: unknown[];
}

export interface AudiobookFile {
  index: number;
  durationMs: number;
  title: string;
  /** Stream address, for streamed books. */
  url?: string;
}

export interface AudiobookChapter {
  index: number;
  title: string;
  fileIndex: number;
  /** Start and end on the book's overall time line. */
  startMs: number;
  endMs: number;
}

export interface AudiobookRecord {
  files: AudiobookFile[];
  chapters: AudiobookChapter[];
  totalDurationMs: number;
  /** "imported" or the name of a streaming source. */
  source: string;
  streaming: boolean;
  sourceId?: string;
  language?: string;
  narrator?: string;
  genre?: string;
}

export const BOOK_MODES = ['read', 'listen'] as const;
export type BookMode = (typeof BOOK_MODES)[number];

export interface BookStateRecord {
  bookHash: string;
  updatedAt: number;
  /** The reader's last position: a CFI or the renderer's location text. */
  location?: string;
  progress?: ProgressPair;
  audioPosition?: AudioPosition;
  lastMode?: BookMode;
  /** The paired ebook or audiobook. */
  companionHash?: string;
  booknotes?: BookNote[];
  audiobook?: AudiobookRecord;
  /** Word-state colouring is on for this book. */
  vocabEnabled?: boolean;
}

/**
 * A partial change of a record. A field given as `undefined` is removed, so a
 * patch can clear `uploadedAt` or `companionHash`.
 */
export type BookPatch = Partial<Omit<BookRecord, 'hash'>>;
export type BookStatePatch = Partial<Omit<BookStateRecord, 'bookHash'>>;

const BOOK_HASH = /^[0-9a-f]{64}$/;

/** A book hash is the lower-case hex SHA-256 of the book's bytes. */
export function isBookHash(value: unknown): value is string {
  return typeof value === 'string' && BOOK_HASH.test(value);
}

/** Applies a patch: given fields replace, fields given as `undefined` go. */
export function applyPatch<T extends object>(record: T, patch: Partial<T>): T {
  const next: Record<string, unknown> = { ...(record as Record<string, unknown>) };
  for (const [key, value] of Object.entries(patch)) {
    if (value === undefined) delete next[key];
    else next[key] = value;
  }
  return next as T;
}
