// Full-text search over an indexed library of 200 books. Each generated book
// is chunked and its tokens counted as indexing does (timed per book; opening
// the book with the engine is not part of it); the page's visit is timed from
// the records the database hands back to the built index; each query is timed
// through the same calls the page makes, records and excerpts of the hits it
// shows included.

import { report, time } from '../lib/report';
import {
  type BookTermsRecord,
  BookTermsBuilder,
  type SearchChunkRecord,
  bookHitList,
  buildLibrarySearchIndex,
  chunkSection,
  hitExcerpt,
  resolveBookTerms,
  resolveSearchChunk,
  searchLibrary,
  toBookTermsRecord,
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

interface Library {
  chunks: SearchChunkRecord[];
  terms: BookTermsRecord[];
  chars: number;
  words: string[];
  /** Milliseconds to chunk and count each book. */
  perBook: number[];
}

function generateLibrary(): Library {
  const next = random(42);
  const words = vocabulary(next);
  const library: Library = { chunks: [], terms: [], chars: 0, words, perBook: [] };
  for (let book = 0; book < BOOKS; book++) {
    const hash = book.toString(16).padStart(64, '0');
    const sections = Array.from({ length: CHAPTERS_PER_BOOK }, () =>
      Array.from({ length: PARAGRAPHS_PER_CHAPTER }, () => paragraph(words, next)),
    );
    const t0 = performance.now();
    const terms = new BookTermsBuilder(hash);
    let offset = 0;
    sections.forEach((blocks, section) => {
      const chunked = chunkSection(section, blocks, 'en', offset);
      offset += chunked.chars;
      chunked.chunks.forEach((chunk, i) => {
        const cfi = `epubcfi(/6/${2 * section + 2}!/4/${2 * chunk.blockIndex + 2}/1:${chunk.start})`;
        const record = toChunkRecord(hash, chunk, i % 2 === 0 ? cfi : null);
        library.chunks.push(record);
        terms.add(record.chunkId, record.text);
      });
    });
    library.terms.push(toBookTermsRecord(terms.build()));
    library.perBook.push(performance.now() - t0);
    library.chars += offset;
  }
  return library;
}

/**
 * The process's own processor time per run, beside the wall clock: on a
 * machine shared with other work the wall clock also counts the time this
 * process waited for a core.
 */
async function cpuTime(fn: () => void, runs: number): Promise<number[]> {
  const out: number[] = [];
  for (let i = 0; i < runs; i++) {
    const before = process.cpuUsage();
    fn();
    const used = process.cpuUsage(before);
    out.push((used.user + used.system) / 1000);
  }
  return out;
}

const generated = generateLibrary();
const buildTotal = generated.perBook.reduce((sum, ms) => sum + ms, 0);
console.log(
  `library: ${BOOKS} books, ${generated.chunks.length} chunks, ${(generated.chars / 1e6).toFixed(1)} M characters; chunked and counted in ${(buildTotal / 1000).toFixed(1)} s`,
);
report('search_200_books index build, per book', generated.perBook, 'ms');
report('search_200_books index build, 200 books', [buildTotal / 1000], 's');

// What the database hands back: copies, as a read would give them.
const storedChunks: unknown[] = structuredClone(generated.chunks);
const storedTerms: unknown[] = structuredClone(generated.terms);
let index = buildLibrarySearchIndex([]);
const visit = () => {
  const chunks = storedChunks.map(resolveSearchChunk).filter((chunk) => chunk !== null);
  const terms = storedTerms.map(resolveBookTerms).filter((terms) => terms !== null);
  index = buildLibrarySearchIndex(chunks, terms);
};
report('search_200_books rebuild on visit', await time(visit, 5, 1), 'ms');
report('search_200_books rebuild on visit, cpu', await cpuTime(visit, 5), 'ms');

/** A word of the long tail that some book holds. */
function rareWord(): string {
  for (let rank = 15_000; rank > 0; rank--) {
    const word = generated.words[rank] as string;
    if (searchLibrary(index, word).books.length > 0) return word;
  }
  throw new Error('no word of the long tail occurs');
}

const QUERIES: [string, string, 'relevance' | 'reading'][] = [
  ['a very common word', 'the', 'relevance'],
  ['a very common word, reading order', 'the', 'reading'],
  ['two common words', 'little time', 'relevance'],
  ['a mid-frequency word', 'kari', 'relevance'],
  ['a rare word', rareWord(), 'relevance'],
  ['a phrase and a word', '"upon the" great', 'relevance'],
  ['a word in no book', 'zzzzz', 'relevance'],
];

for (const [label, query, sort] of QUERIES) {
  let found = 0;
  const run = () => {
    const result = searchLibrary(index, query, { sort });
    found = 0;
    for (const book of result.books) {
      found += book.hitCount;
      for (const hit of bookHitList(result, book, SHOWN_HITS)) hitExcerpt(hit, result.needle);
    }
  };
  const samples = await time(run, 15, 2);
  const budget = { kind: 'max', value: 100 } as const;
  report(`search_200_books ${label} (${found} hits)`, samples, 'ms', budget);
  report(`search_200_books ${label}, cpu`, await cpuTime(run, 15), 'ms', budget);
}
