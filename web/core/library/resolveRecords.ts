// Resolving functions for everything the library reads back from storage.
// Stored records are untrusted (older versions, other windows, synced rows):
// unknown fields are dropped, wrong types leave the field out, lists and texts
// are capped, and a record without a usable key is no record at all.
import { isMember, isPlainObject, type PlainObject } from '../settings/values';
import {
  BOOK_FORMATS,
  BOOK_MODES,
  isBookHash,
  NOTE_TYPES,
  READING_STATUSES,
  type AudiobookChapter,
  type AudiobookFile,
  type AudiobookRecord,
  type AudioPosition,
  type BookFormat,
  type BookNote,
  type BookRecord,
  type BookStateRecord,
  type PaperMeta,
  type ProgressPair,
} from './records';

/** Longest text field kept; a description may be a long blurb, nothing else needs this much. */
export const MAX_TEXT_CHARS = 100_000;
export const MAX_TAGS = 200;
/** Most notes one book keeps; heavy annotators stay far below. */
export const MAX_NOTES = 20_000;
/** Most files and chapters of one audiobook. */
export const MAX_AUDIO_PARTS = 5_000;

function text(value: unknown): string | undefined {
  return typeof value === 'string' ? value.slice(0, MAX_TEXT_CHARS) : undefined;
}

function finite(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value : undefined;
}

/** A whole number ≥ 0, or `fallback`. */
function count(value: unknown, fallback = 0): number {
  const number = finite(value);
  return number === undefined ? fallback : Math.max(0, Math.round(number));
}

function texts(value: unknown, limit: number): string[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return value
    .filter((entry): entry is string => typeof entry === 'string')
    .slice(0, limit)
    .map((entry) => entry.slice(0, MAX_TEXT_CHARS));
}

/** Adds the fields that have a value; optional fields without one are left out, not stored empty. */
function setDefined<T extends object>(target: T, fields: { [K in keyof T]?: unknown }): T {
  for (const [key, value] of Object.entries(fields)) {
    if (value !== undefined) (target as PlainObject)[key] = value;
  }
  return target;
}

export function resolveProgressPair(value: unknown): ProgressPair | undefined {
  if (!Array.isArray(value) || value.length !== 2) return undefined;
  const [current, total] = value;
  const a = finite(current);
  const b = finite(total);
  return a === undefined || b === undefined ? undefined : [a, b];
}

function resolveFormat(value: unknown): BookFormat {
  const upper = typeof value === 'string' ? value.toUpperCase() : '';
  // A format from another build or a damaged record opens as EPUB, as import does for unknown files.
  return isMember(BOOK_FORMATS, upper) ? upper : 'EPUB';
}

export function resolvePaperMeta(value: unknown): PaperMeta | undefined {
  if (!isPlainObject(value) || typeof value.title !== 'string' || !Array.isArray(value.authors)) return undefined;
  const paper: PaperMeta = {
    title: value.title.slice(0, MAX_TEXT_CHARS),
    authors: texts(value.authors, MAX_TAGS) ?? [],
  };
  for (const [key, field] of Object.entries(value)) {
    if (key === 'title' || key === 'authors' || key === '__proto__') continue;
    if (typeof field === 'string') paper[key] = field.slice(0, MAX_TEXT_CHARS);
    else if (typeof field === 'boolean' || finite(field) !== undefined) paper[key] = field as number | boolean;
    else if (Array.isArray(field)) paper[key] = texts(field, MAX_TAGS) ?? [];
  }
  return paper;
}

/** A stored book record, or `undefined` when it has no valid hash. */
export function resolveBookRecord(value: unknown): BookRecord | undefined {
  if (!isPlainObject(value) || !isBookHash(value.hash)) return undefined;
  const createdAt = finite(value.createdAt) ?? 0;
  const record: BookRecord = {
    hash: value.hash,
    format: resolveFormat(value.format),
    title: text(value.title) ?? '',
    createdAt,
    updatedAt: finite(value.updatedAt) ?? createdAt,
  };
  return setDefined(record, {
    titleSort: text(value.titleSort),
    author: text(value.author),
    authorSort: text(value.authorSort),
    translator: text(value.translator),
    illustrator: text(value.illustrator),
    narrator: text(value.narrator),
    primaryLanguage: text(value.primaryLanguage),
    publisher: text(value.publisher),
    description: text(value.description),
    identifier: text(value.identifier),
    tags: texts(value.tags, MAX_TAGS),
    groupName: text(value.groupName),
    groupId: text(value.groupId),
    seriesIndex: finite(value.seriesIndex),
    publishedAt: finite(value.publishedAt),
    coverImageUrl: text(value.coverImageUrl),
    url: text(value.url),
    paper: resolvePaperMeta(value.paper),
    downloadedAt: finite(value.downloadedAt),
    uploadedAt: finite(value.uploadedAt),
    readingStatus: isMember(READING_STATUSES, value.readingStatus) ? value.readingStatus : undefined,
    finishedAt: finite(value.finishedAt),
    progress: resolveProgressPair(value.progress),
    metaHash: text(value.metaHash),
    deletedAt: finite(value.deletedAt),
  });
}

export function resolveAudioPosition(value: unknown): AudioPosition | undefined {
  if (!isPlainObject(value)) return undefined;
  return {
    fileIndex: count(value.fileIndex),
    offsetMs: count(value.offsetMs),
    absoluteMs: count(value.absoluteMs),
    chapterIndex: count(value.chapterIndex),
    updatedAt: finite(value.updatedAt) ?? 0,
  };
}

function resolveNote(value: unknown): BookNote | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string' || value.id === '') return undefined;
  if (!isMember(NOTE_TYPES, value.type)) return undefined;
  const audio = isPlainObject(value.audio) ? value.audio : undefined;
  const audioPoint =
    audio && [audio.absoluteMs, audio.chapterIndex, audio.offsetMs].every((n) => finite(n) !== undefined)
      ? {
          absoluteMs: audio.absoluteMs as number,
          chapterIndex: audio.chapterIndex as number,
          offsetMs: audio.offsetMs as number,
        }
      : undefined;
  return setDefined<BookNote>(
    { id: value.id, type: value.type },
    {
      cfi: text(value.cfi),
      page: finite(value.page),
      text: text(value.text),
      style: text(value.style),
      color: text(value.color),
      note: text(value.note),
      global: typeof value.global === 'boolean' ? value.global : undefined,
      createdAt: finite(value.createdAt),
      updatedAt: finite(value.updatedAt),
      deletedAt: finite(value.deletedAt),
      audio: audioPoint,
      strokes: Array.isArray(value.strokes) ? value.strokes : undefined,
    },
  );
}

function resolveAudiobookFile(value: unknown): AudiobookFile | undefined {
  if (!isPlainObject(value)) return undefined;
  return setDefined<AudiobookFile>(
    { index: count(value.index), durationMs: count(value.durationMs), title: text(value.title) ?? '' },
    { url: text(value.url) },
  );
}

function resolveAudiobookChapter(value: unknown): AudiobookChapter | undefined {
  if (!isPlainObject(value)) return undefined;
  const startMs = count(value.startMs);
  return {
    index: count(value.index),
    title: text(value.title) ?? '',
    fileIndex: count(value.fileIndex),
    startMs,
    endMs: Math.max(startMs, count(value.endMs)),
  };
}

function resolveList<T>(value: unknown, limit: number, resolve: (entry: unknown) => T | undefined): T[] {
  if (!Array.isArray(value)) return [];
  const result: T[] = [];
  for (const entry of value.slice(0, limit)) {
    const resolved = resolve(entry);
    if (resolved !== undefined) result.push(resolved);
  }
  return result;
}

export function resolveAudiobookRecord(value: unknown): AudiobookRecord | undefined {
  if (!isPlainObject(value) || !Array.isArray(value.files)) return undefined;
  return setDefined<AudiobookRecord>(
    {
      files: resolveList(value.files, MAX_AUDIO_PARTS, resolveAudiobookFile),
      chapters: resolveList(value.chapters, MAX_AUDIO_PARTS, resolveAudiobookChapter),
      totalDurationMs: count(value.totalDurationMs),
      source: text(value.source) ?? 'imported',
      streaming: value.streaming === true,
    },
    {
      sourceId: text(value.sourceId),
      language: text(value.language),
      narrator: text(value.narrator),
      genre: text(value.genre),
    },
  );
}

/** A stored book state record, or `undefined` when it has no valid book hash. */
export function resolveBookStateRecord(value: unknown): BookStateRecord | undefined {
  if (!isPlainObject(value) || !isBookHash(value.bookHash)) return undefined;
  const bookHash = value.bookHash;
  return setDefined<BookStateRecord>(
    { bookHash, updatedAt: finite(value.updatedAt) ?? 0 },
    {
      location: text(value.location),
      progress: resolveProgressPair(value.progress),
      audioPosition: resolveAudioPosition(value.audioPosition),
      lastMode: isMember(BOOK_MODES, value.lastMode) ? value.lastMode : undefined,
      // A book is never its own companion.
      companionHash:
        isBookHash(value.companionHash) && value.companionHash !== bookHash ? value.companionHash : undefined,
      booknotes: Array.isArray(value.booknotes) ? resolveList(value.booknotes, MAX_NOTES, resolveNote) : undefined,
      audiobook: resolveAudiobookRecord(value.audiobook),
      vocabEnabled: typeof value.vocabEnabled === 'boolean' ? value.vocabEnabled : undefined,
    },
  );
}
