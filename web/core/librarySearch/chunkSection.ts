// Cuts a section's text blocks into overlapping chunks of about a paragraph,
// the unit the library's full-text search ranks and shows.

import { segmentSentences, segmentWords } from '../language';

export interface ChunkOptions {
  /** Longest chunk, in UTF-16 code units, before a short last chunk is merged in. */
  target: number;
  /** Code points of the previous chunk carried in front of the next for ranking. */
  overlap: number;
  /** A block's last chunk shorter than this joins the one before it. */
  min: number;
  /** Characters counted as one printed page. */
  charsPerPage: number;
}

export const DEFAULT_CHUNK_OPTIONS: Readonly<ChunkOptions> = Object.freeze({
  target: 500,
  overlap: 50,
  min: 100,
  charsPerPage: 1500,
});

export interface SectionChunk {
  /** Section index, block index and the chunk's start within the block, joined with ":". */
  id: string;
  /** The chunk with the end of the previous chunk before it: what is ranked. */
  text: string;
  /** The chunk alone: what excerpts are cut from. */
  body: string;
  sectionIndex: number;
  blockIndex: number;
  /** UTF-16 offsets within the block, end exclusive. */
  start: number;
  end: number;
  /** Estimated page, from 1. */
  page: number;
  chapterTitle?: string;
}

export interface ChunkedSection {
  chunks: SectionChunk[];
  /** Total length of the section's blocks, to offset the next section's pages. */
  chars: number;
}

interface Piece {
  start: number;
  end: number;
  text: string;
}

const positiveInt = (value: unknown, fallback: number, least: number) =>
  typeof value === 'number' && Number.isFinite(value) && value >= least ? Math.floor(value) : fallback;

export function resolveChunkOptions(options: Partial<ChunkOptions> = {}): ChunkOptions {
  return {
    target: positiveInt(options.target, DEFAULT_CHUNK_OPTIONS.target, 1),
    overlap: positiveInt(options.overlap, DEFAULT_CHUNK_OPTIONS.overlap, 0),
    min: positiveInt(options.min, DEFAULT_CHUNK_OPTIONS.min, 0),
    charsPerPage: positiveInt(options.charsPerPage, DEFAULT_CHUNK_OPTIONS.charsPerPage, 1),
  };
}

/** `text.slice(start, end)` without the whitespace at either end, with the offsets moved to match. */
function trimmedPiece(text: string, start: number, end: number): Piece | null {
  const raw = text.slice(start, end);
  const trimmed = raw.trim();
  if (trimmed === '') return null;
  const from = start + (raw.length - raw.trimStart().length);
  return { start: from, end: from + trimmed.length, text: trimmed };
}

/** A long sentence cut at word boundaries; `sentence` offsets are within the block. */
function splitAtWords(block: string, sentence: Piece, lang: string, target: number): Piece[] {
  const words = segmentWords(sentence.text, lang);
  const pieces: Piece[] = [];
  let pieceStart = 0;
  let previousEnd: number | null = null;
  for (const word of words) {
    if (previousEnd !== null && word.end - pieceStart > target) {
      const piece = trimmedPiece(block, sentence.start + pieceStart, sentence.start + previousEnd);
      if (piece) pieces.push(piece);
      pieceStart = word.start;
    }
    previousEnd = word.end;
  }
  const last = trimmedPiece(block, sentence.start + pieceStart, sentence.end);
  if (last) pieces.push(last);
  return pieces;
}

/** A piece cut into runs of whole code points, each at most `target` code units (at least one code point). */
function splitAtCodePoints(piece: Piece, target: number): Piece[] {
  const runs: Piece[] = [];
  let runStart = 0;
  let offset = 0;
  for (const char of piece.text) {
    if (offset > runStart && offset + char.length - runStart > target) {
      runs.push({ start: piece.start + runStart, end: piece.start + offset, text: piece.text.slice(runStart, offset) });
      runStart = offset;
    }
    offset += char.length;
  }
  runs.push({ start: piece.start + runStart, end: piece.end, text: piece.text.slice(runStart) });
  return runs;
}

function blockPieces(block: string, lang: string, target: number): Piece[] {
  const pieces: Piece[] = [];
  for (const sentence of segmentSentences(block, lang)) {
    const parts = sentence.text.length > target ? splitAtWords(block, sentence, lang, target) : [sentence];
    for (const part of parts) {
      if (part.text.length > target) pieces.push(...splitAtCodePoints(part, target));
      else pieces.push(part);
    }
  }
  return pieces;
}

function packPieces(pieces: readonly Piece[], { target, min }: ChunkOptions): Piece[] {
  const chunks: Piece[] = [];
  let current: Piece | undefined;
  for (const piece of pieces) {
    if (current && current.text.length + 1 + piece.text.length <= target) {
      current.text = `${current.text} ${piece.text}`;
      current.end = piece.end;
    } else {
      current = { ...piece };
      chunks.push(current);
    }
  }
  const last = chunks.at(-1);
  const previous = chunks.at(-2);
  if (last && previous && last.text.length < min) {
    previous.text = `${previous.text} ${last.text}`;
    previous.end = last.end;
    chunks.pop();
  }
  return chunks;
}

/** The end of the previous chunk that is ranked with the next one: whole words only when it had to be cut. */
function overlapPrefix(previousBody: string, overlap: number): string {
  const codePoints = Array.from(previousBody);
  if (codePoints.length <= overlap) return previousBody.trim();
  const tail = codePoints.slice(codePoints.length - overlap).join('');
  const blank = tail.indexOf(' ');
  return (blank >= 0 ? tail.slice(blank + 1) : tail).trim();
}

export function chunkSection(
  sectionIndex: number,
  blocks: readonly string[],
  lang: string,
  sectionOffset: number,
  options: Partial<ChunkOptions> = {},
  chapterTitle?: string,
): ChunkedSection {
  const resolved = resolveChunkOptions(options);
  const chunks: SectionChunk[] = [];
  let blockOffset = 0;
  blocks.forEach((block, blockIndex) => {
    const packed = packPieces(blockPieces(block, lang, resolved.target), resolved);
    packed.forEach((chunk, i) => {
      const previous = packed[i - 1];
      const prefix = previous ? overlapPrefix(previous.text, resolved.overlap) : '';
      chunks.push({
        id: `${sectionIndex}:${blockIndex}:${chunk.start}`,
        text: prefix ? `${prefix} ${chunk.text}` : chunk.text,
        body: chunk.text,
        sectionIndex,
        blockIndex,
        start: chunk.start,
        end: chunk.end,
        page: Math.floor((sectionOffset + blockOffset + chunk.end) / resolved.charsPerPage) + 1,
        ...(chapterTitle ? { chapterTitle } : {}),
      });
    });
    blockOffset += block.length;
  });
  return { chunks, chars: blockOffset };
}
