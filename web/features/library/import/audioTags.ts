// Tags of an audio file (ID3, MP4, Vorbis comments, FLAC …) through
// music-metadata, which reads the file in slices rather than whole.

import type { AudioChapterTag } from '../../../core/bookImport';

export interface AudioTags {
  title?: string;
  album?: string;
  author?: string;
  narrator?: string;
  genre?: string;
  language?: string;
  durationMs?: number;
  cover?: Blob;
  chapters: AudioChapterTag[];
}

export type ReadAudioTags = (file: Blob) => Promise<AudioTags>;

/** Tag texts come from the file: cut to a sane length. */
const MAX_TAG_TEXT = 2000;
const MAX_CHAPTERS = 5000;

const text = (value: unknown): string | undefined =>
  typeof value === 'string' && value.trim() !== '' ? value.trim().slice(0, MAX_TAG_TEXT) : undefined;
const firstText = (values: unknown): string | undefined =>
  Array.isArray(values) ? values.map(text).find((v) => v !== undefined) : undefined;

export const readAudioTags: ReadAudioTags = async (file) => {
  const { parseBlob, selectCover } = await import('music-metadata');
  const { common, format } = await parseBlob(file, { includeChapters: true, duration: false });
  const tags: AudioTags = { chapters: [] };
  const set = <K extends keyof AudioTags>(key: K, value: AudioTags[K] | undefined) => {
    if (value !== undefined) tags[key] = value;
  };
  set('title', text(common.title));
  set('album', text(common.album));
  const author = text(common.albumartist) ?? text(common.artist);
  set('author', author);
  const composer = firstText(common.composer);
  if (composer !== undefined && composer !== author) tags.narrator = composer;
  set('genre', firstText(common.genre));
  set('language', text(common.language));
  if (typeof format.duration === 'number' && format.duration > 0) tags.durationMs = Math.round(format.duration * 1000);
  const picture = selectCover(common.picture);
  if (picture && picture.data.length > 0) {
    tags.cover = new Blob([new Uint8Array(picture.data)], { type: text(picture.format) ?? 'image/jpeg' });
  }
  tags.chapters = (format.chapters ?? []).slice(0, MAX_CHAPTERS).flatMap((chapter): AudioChapterTag[] => {
    // The reader gives ID3 chapters in seconds, without a scale.
    const timeScale = chapter.timeScale ?? 1;
    if (!Number.isFinite(chapter.start) || !Number.isFinite(timeScale)) return [];
    const title = text(chapter.title);
    return [title === undefined ? { start: chapter.start, timeScale } : { title, start: chapter.start, timeScale }];
  });
  return tags;
};

/** Without a duration tag: the media element's own reading, 0 after an error or 15 s. */
export const PROBE_TIMEOUT_MS = 15_000;

export function probeAudioDuration(file: Blob): Promise<number> {
  if (typeof document === 'undefined' || typeof URL.createObjectURL !== 'function') return Promise.resolve(0);
  return new Promise((resolve) => {
    const audio = document.createElement('audio');
    const url = URL.createObjectURL(file);
    const done = (ms: number) => {
      clearTimeout(timer);
      audio.removeAttribute('src');
      audio.load();
      URL.revokeObjectURL(url);
      resolve(ms);
    };
    const timer = setTimeout(() => done(0), PROBE_TIMEOUT_MS);
    audio.preload = 'metadata';
    audio.onloadedmetadata = () => done(Number.isFinite(audio.duration) ? Math.round(audio.duration * 1000) : 0);
    audio.onerror = () => done(0);
    audio.src = url;
  });
}
