// An audiobook from the user's own audio files: one file, several, or a
// whole folder, in natural name order, each file stored as it is.

import {
  compareNatural,
  hashBlob,
  importedAudiobookKey,
  isAudioFile,
  layOutAudiobook,
  nameWithoutExtension,
  sha256Hex,
} from '../../../core/bookImport';
import type { AudiobookRecord } from '../../../core/library';
import type { LibraryStore } from '../stores/libraryStore';
import { type AudioTags, probeAudioDuration, type ReadAudioTags, readAudioTags } from './audioTags';
import { makeCoverThumbnail, type MakeThumbnail } from './coverThumbnail';
import { withDefaults } from './services';

export class AudiobookImportError extends Error {
  override name = 'AudiobookImportError';
}

export interface ImportAudiobookServices {
  readTags: ReadAudioTags;
  probeDuration: (file: Blob) => Promise<number>;
  makeThumbnail: MakeThumbnail;
  now: () => number;
}

export interface ImportAudiobookOptions {
  title?: string;
  language?: string;
}

export interface ImportedAudiobook {
  hash: string;
  title: string;
  chapters: number;
}

const DEFAULT_SERVICES: ImportAudiobookServices = {
  readTags: readAudioTags,
  probeDuration: probeAudioDuration,
  makeThumbnail: makeCoverThumbnail,
  now: Date.now,
};

/** The first folder of a file picked with its folder, if any. */
function firstFolder(file: File): string | undefined {
  const path = (file as File & { webkitRelativePath?: string }).webkitRelativePath ?? '';
  const parts = path.split('/');
  return parts.length > 1 && parts[0]?.trim() ? parts[0].trim() : undefined;
}

const firstOf = <T>(values: (T | undefined)[]): T | undefined => values.find((v) => v !== undefined);

export async function importLocalAudiobook(
  store: LibraryStore,
  files: readonly File[],
  options: ImportAudiobookOptions = {},
  services: Partial<ImportAudiobookServices> = {},
): Promise<ImportedAudiobook> {
  const use = withDefaults(DEFAULT_SERVICES, services);
  const audio = files.filter((file) => isAudioFile(file)).sort((a, b) => compareNatural(a.name, b.name));
  if (audio.length === 0) throw new AudiobookImportError('no-audio-files');

  const tagged: AudioTags[] = [];
  const digests: string[] = [];
  for (const file of audio) {
    const tags = await use.readTags(file).catch((): AudioTags => ({ chapters: [] }));
    if (tags.durationMs === undefined) tags.durationMs = await use.probeDuration(file).catch(() => 0);
    tagged.push(tags);
    digests.push(await hashBlob(file));
  }
  const hash = await sha256Hex(importedAudiobookKey(digests));
  const laid = layOutAudiobook(
    audio.map((file, i) => {
      const tags = tagged[i] as AudioTags;
      return {
        name: file.name,
        durationMs: tags.durationMs ?? 0,
        chapters: tags.chapters,
        ...(tags.title ? { title: tags.title } : {}),
      };
    }),
  );
  const pick = <K extends keyof AudioTags>(key: K) => firstOf(tagged.map((tags) => tags[key]));
  const [album, author, narrator, genre, tagLanguage, cover] = [
    pick('album'),
    pick('author'),
    pick('narrator'),
    pick('genre'),
    pick('language'),
    pick('cover'),
  ] as [string?, string?, string?, string?, string?, Blob?];
  const language = options.language?.trim() || tagLanguage;
  const first = audio[0] as File;
  const title =
    options.title?.trim() ||
    album ||
    firstFolder(first) ||
    (tagged[0] as AudioTags).title ||
    nameWithoutExtension(first.name);
  const audiobook: AudiobookRecord = {
    ...laid,
    source: 'imported',
    streaming: false,
    ...(language ? { language } : {}),
    ...(narrator ? { narrator } : {}),
    ...(genre ? { genre } : {}),
  };

  const existing = await store.getBook(hash);
  try {
    for (const [index, file] of audio.entries()) await store.putAudioFile(hash, index, file);
    const now = use.now();
    await store.putBook({
      hash,
      format: 'AUDIO',
      title,
      ...(author ? { author } : {}),
      ...(language ? { primaryLanguage: language } : {}),
      createdAt: existing?.createdAt ?? now,
      updatedAt: now,
      readingStatus: existing?.readingStatus ?? 'unread',
    });
    if (cover) await store.putBookCover(hash, await use.makeThumbnail(cover)).catch(() => undefined);
    await store.updateConfig(hash, (current) => ({
      audiobook,
      audioPosition: current?.audioPosition ?? {
        fileIndex: 0,
        offsetMs: 0,
        absoluteMs: 0,
        chapterIndex: 0,
        updatedAt: now,
      },
      lastMode: current?.lastMode ?? 'listen',
      updatedAt: now,
    }));
  } catch (error) {
    if (!existing) await store.deleteBook(hash).catch(() => undefined);
    throw error;
  }
  return { hash, title, chapters: laid.chapters.length };
}
