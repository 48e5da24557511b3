// What a picked file is, judged by its name (and for audio its media type)
// alone: nothing here reads the bytes.

import type { BookFormat } from '../library';

/** The file picker's filter: every kind of file the library imports. */
export const BOOK_ACCEPT =
  '.epub,.mobi,.azw,.azw3,.fb2,.fbz,.cbz,.cbr,.cb7,.pdf,.txt,.md,.mp3,.m4a,.m4b,.aac,.ogg,.oga,.opus,.flac,.wav,.wave';

export type FileBookFormat = Exclude<BookFormat, 'AUDIO'>;

const FORMAT_BY_EXTENSION: Readonly<Record<string, FileBookFormat>> = {
  epub: 'EPUB',
  mobi: 'MOBI',
  azw: 'AZW',
  azw3: 'AZW3',
  fb2: 'FB2',
  fbz: 'FBZ',
  cbz: 'CBZ',
  pdf: 'PDF',
  txt: 'TXT',
  md: 'MD',
};

/** Formats shown page by page rather than reflowed. */
export const FIXED_LAYOUT_FORMATS: readonly string[] = ['PDF', 'CBZ'];

export const isFixedLayout = (format: string): boolean => FIXED_LAYOUT_FORMATS.includes(format);

/** The format a file name announces, or undefined when it names none we know. */
export function formatFromFilename(name: string): FileBookFormat | undefined {
  if (/\.fb2\.zip$/i.test(name)) return 'FBZ';
  const dot = name.lastIndexOf('.');
  if (dot < 0) return undefined;
  const extension = name.slice(dot + 1).toLowerCase();
  return Object.hasOwn(FORMAT_BY_EXTENSION, extension) ? FORMAT_BY_EXTENSION[extension] : undefined;
}

const AUDIO_EXTENSION = /\.(?:mp3|m4a|m4b|aac|ogg|oga|opus|flac|wav|wave)$/i;

export const isAudioFile = (file: { name: string; type?: string }): boolean =>
  (file.type ?? '').startsWith('audio/') || AUDIO_EXTENSION.test(file.name);

export type TextKind = 'md' | 'txt';

/** Which text conversion a file takes, if any. */
export function textKindOf(name: string): TextKind | undefined {
  if (/\.(?:md|markdown)$/i.test(name)) return 'md';
  if (/\.txt$/i.test(name)) return 'txt';
  return undefined;
}

/** Comic archives the webview cannot read and that are converted to CBZ. */
export const isConvertedComicArchive = (name: string): boolean => /\.(?:cbr|cb7)$/i.test(name);
