// Full-text search over an indexed library of 200 books: the chunks of 200
// generated books go through the real chunker, the in-memory index is built
// as the search page builds it, and each query is timed through the same
// call the page makes, excerpts of the hits it shows included.

import { report, time } from '../lib/report';
import {
  type SearchChunkRecord,
  buildLibrarySearchIndex,
  chunkSection,
  hitExcerpt,
  searchLibrary,
  toChunkRecord,
} from '../../web/core/librarySearch';

const BOOKS = 200;
const CHAPTERS_PER_BOOK = 20;
const PARAGRAPHS_PER_CHAPTER = 40;
/** Hits the page shows per book before "show more". */
const SHOWN_HITS = 4;

/** A small deterministic generator, so every run searches the same library. */
function random(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s ^ (s >>> 15), 0x2c1b3c6d) + 0x9e3779b9) >>> 0;
    return s / 0x100000000;
  };
}

const COMMON =
  'the of and to a in that was he it his her with as had for she not at but on be is by which you from they my all have were this me so one said there their an him would what when been or no if who them more out into could some time very will then up man do any than upon now about only did can little your see like two great must before over well such should know our other made down much after how good us old come yet'.split(
    ' ',
  );
const SYLLABLES = 'ka ri mo ten sal ver an dor lis mar ne tho gal pen ru sin bel cor fa hu'.split(' ');

/** Common words first, then invented ones: a vocabulary whose frequencies fall off as in prose. */
function vocabulary(next: () => number): string[] {
  const words = [...COMMON];
  const seen = new Set(words);
  while (words.length < 20_000) {
    let word = '';
    const length = 2 + Math.floor(next() * 3);
    for (let i = 0; i < length; i++) word += SYLLABLES[Math.floor(next() * SYLLABLES.length)];
    if (!seen.has(word)) {
      seen.add(word);
      words.push(word);
    }
  }
  return words;
}

/** Zipf-like: word rank r drawn with probability about 1 / r. */
function pickWord(words: readonly string[], next: () => number): string {
  const rank = Math.floor(Math.exp(next() * Math.log(words.length)));
  return words[Math.min(words.length - 1, rank - 1)] as string;
}

function paragraph(words: readonly string[], next: () => number): string {
  const sentences: string[] = [];
  const count = 2 + Math.floor(next() * 7);
  for (let s = 0; s < count; s++) {
    const length = 5 + Math.floor(next() * 25);
    const sentence: string[] = [];
    for (let w = 0; w < length; w++) sentence.push(pickWord(words, next));
    const text = sentence.join(' ');
    sentences.push(`${text.charAt(0).toUpperCase()}${text.slice(1)}${next() < 0.1 ? '?' : '.'}`);
  }
  return sentences.join(' ');
}

function generateLibrary(): { chunks: SearchChunkRecord[]; chars: number } {
  const next = random(42);
  const words = vocabulary(next);
  const chunks: SearchChunkRecord[] = [];
  let chars = 0;
  for (let book = 0; book < BOOKS; book++) {
    const hash = book.toString(16).padStart(64, '0');
    let offset = 0;
    for (let section = 0; section < CHAPTERS_PER_BOOK; section++) {
      const blocks = Array.from({ length: PARAGRAPHS_PER_CHAPTER }, () => paragraph(words, next));
      const chunked = chunkSection(section, blocks, 'en', offset);
      offset += chunked.chars;
      chunked.chunks.forEach((chunk, i) => {
        const cfi = `epubcfi(/6/${2 * section + 2}!/4/${2 * chunk.blockIndex + 2}/1:${chunk.start})`;
        chunks.push(toChunkRecord(hash, chunk, i % 2 === 0 ? cfi : null));
      });
    }
    chars += offset;
  }
  return { chunks, chars };
}

const generated = generateLibrary();
const t0 = performance.now();
const index = buildLibrarySearchIndex(generated.chunks);
const buildMs = performance.now() - t0;
console.log(
  `library: ${BOOKS} books, ${generated.chunks.length} chunks, ${(generated.chars / 1e6).toFixed(1)} M characters; index built in ${buildMs.toFixed(0)} ms`,
);

const QUERIES: [string, string][] = [
  ['a very common word', 'the'],
  ['two common words', 'little time'],
  ['a mid-frequency word', 'kari'],
  ['a rare word', 'fahusin'],
  ['a phrase and a word', '"upon the" great'],
  ['a word in no book', 'zzzzz'],
];

for (const [label, query] of QUERIES) {
  let found = 0;
  const samples = await time(
    () => {
      const result = searchLibrary(index, query, { sort: 'relevance' });
      found = 0;
      for (const book of result.books) {
        found += book.hitCount;
        for (const hit of book.hits.slice(0, SHOWN_HITS)) hitExcerpt(hit, result.needle);
      }
    },
    15,
    2,
  );
  report(`search_200_books ${label} (${found} hits)`, samples, 'ms', { kind: 'max', value: 100 });
}
