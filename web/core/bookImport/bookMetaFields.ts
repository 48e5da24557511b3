// The book record fields a book's metadata gives, each only when it has a value.

import { type BookPatch, parseDateToEpochMs } from '../library';
import type { ImportMetadata } from './metadata';

type TextField = 'titleSort' | 'author' | 'authorSort' | 'translator' | 'illustrator' | 'narrator' | 'publisher';
const TEXT_FIELDS: readonly TextField[] = [
  'titleSort',
  'author',
  'authorSort',
  'translator',
  'illustrator',
  'narrator',
  'publisher',
];

const present = (value: string | undefined): value is string => typeof value === 'string' && value.trim() !== '';

export function bookMetaFields(meta: ImportMetadata): BookPatch {
  const fields: BookPatch = {};
  for (const key of TEXT_FIELDS) {
    const value = meta[key];
    if (present(value)) fields[key] = value;
  }
  if (present(meta.language)) fields.primaryLanguage = meta.language;
  if (present(meta.description)) fields.description = meta.description;
  if (present(meta.identifier)) fields.identifier = meta.identifier;
  const tags = (meta.subjects ?? []).filter(present);
  if (tags.length > 0) fields.tags = tags;
  if (present(meta.seriesName)) {
    fields.groupName = meta.seriesName;
    fields.groupId = meta.seriesName.trim().toLowerCase();
  }
  if (typeof meta.seriesIndex === 'number' && Number.isFinite(meta.seriesIndex)) fields.seriesIndex = meta.seriesIndex;
  const publishedAt = present(meta.publishedDate) ? parseDateToEpochMs(meta.publishedDate) : undefined;
  if (publishedAt !== undefined) fields.publishedAt = publishedAt;
  return fields;
}
