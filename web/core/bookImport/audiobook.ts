// An audiobook made of the user's own audio files: their order, the one
// time line their chapters lie on, and the book's identity.

export interface AudioChapterTag {
  title?: string;
  /** Start in the file's time scale. */
  start: number;
  timeScale: number;
}

export interface AudioFileFacts {
  name: string;
  /** The file's tag title, when it has one. */
  title?: string;
  durationMs: number;
  chapters: AudioChapterTag[];
}

export interface AudiobookFile {
  index: number;
  durationMs: number;
  title: string;
}

export interface AudiobookChapter {
  index: number;
  title: string;
  fileIndex: number;
  startMs: number;
  endMs: number;
}

// Numbers compare by value ("Track 2" before "Track 10"); equal names under
// that rule fall back to code units, so the order never depends on chance.
const NATURAL = new Intl.Collator('en', { numeric: true });
export const compareNatural = (a: string, b: string): number => NATURAL.compare(a, b) || (a < b ? -1 : a > b ? 1 : 0);

export const nameWithoutExtension = (name: string): string => name.replace(/\.[^./]+$/, '');

const wholeMs = (value: number) => (Number.isFinite(value) ? Math.max(0, Math.round(value)) : 0);

export function layOutAudiobook(files: readonly AudioFileFacts[]): {
  files: AudiobookFile[];
  chapters: AudiobookChapter[];
  totalDurationMs: number;
} {
  const out: AudiobookFile[] = [];
  const chapters: AudiobookChapter[] = [];
  let offset = 0;
  files.forEach((file, fileIndex) => {
    const durationMs = wholeMs(file.durationMs);
    const title = file.title?.trim() || nameWithoutExtension(file.name);
    out.push({ index: fileIndex, durationMs, title });
    const marks = file.chapters
      .map((c) => ({
        title: c.title?.trim() ?? '',
        startMs: c.timeScale > 0 ? wholeMs((c.start / c.timeScale) * 1000) : 0,
      }))
      .sort((a, b) => a.startMs - b.startMs);
    if (marks.length === 0) {
      chapters.push({ index: chapters.length, title, fileIndex, startMs: offset, endMs: offset + durationMs });
    }
    marks.forEach((mark, i) => {
      const next = marks[i + 1]?.startMs ?? durationMs;
      chapters.push({
        index: chapters.length,
        title: mark.title || `${title} (${i + 1})`,
        fileIndex,
        startMs: offset + mark.startMs,
        endMs: offset + Math.max(mark.startMs, next),
      });
    });
    offset += durationMs;
  });
  return { files: out, chapters, totalDurationMs: offset };
}

/** The text whose SHA-256 is an imported audiobook's hash. */
export const importedAudiobookKey = (fileDigests: readonly string[]): string =>
  `audio:imported:${fileDigests.join('|')}`;
