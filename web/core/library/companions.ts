// Pairing an ebook with the audiobook of the same work: proposing partners and
// the state-record changes of pairing and unpairing.
import type { BookRecord, BookStateRecord } from './records';

// Words that tell editions apart rather than works. Longer phrases come first
// so "a novel" goes as a whole before "novel" is tried.
const EDITION_WORDS = [
  'dramatic reading',
  'narrated by',
  'read by',
  'a novel',
  'unabridged',
  'abridged',
  'audiobook',
  'audio',
  'novel',
  'the',
  'version',
  'complete',
  'volume',
  'vol',
  'part',
  'book',
];
const EDITION_WORD = new RegExp(`(?<![\\p{L}\\p{N}])(?:${EDITION_WORDS.join('|')})(?![\\p{L}\\p{N}])`, 'gu');

/** The words of a title or author that identify the work. */
export function companionWords(text: string): Set<string> {
  const words = text
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/\([^)]*\)|\[[^\]]*\]/g, ' ')
    .replace(EDITION_WORD, ' ')
    .replace(/[^\p{L}\p{N}\s]+/gu, ' ')
    .split(/\s+/)
    .filter((word) => word !== '');
  return new Set(words);
}

function jaccard(a: Set<string>, b: Set<string>): number {
  if (a.size === 0 && b.size === 0) return 0;
  let shared = 0;
  for (const word of a) if (b.has(word)) shared += 1;
  return shared / (a.size + b.size - shared);
}

// Sharing an author is weaker evidence than the title: it only lifts a
// candidate above others with an equally similar title.
const SHARED_AUTHOR_BONUS = 0.25;

function sharesAuthor(a: string | undefined, b: string | undefined): boolean {
  if (!a || !b) return false;
  const wordsB = companionWords(b);
  for (const word of companionWords(a)) if (wordsB.has(word)) return true;
  return false;
}

/** Books of the other kind (audio for an ebook, text for an audiobook), most likely partner first. */
export function rankCompanions(book: BookRecord, library: readonly BookRecord[]): BookRecord[] {
  const wantAudio = book.format !== 'AUDIO';
  const title = companionWords(book.title);
  return library
    .filter((other) => other.hash !== book.hash && (other.format === 'AUDIO') === wantAudio)
    .map((other, order) => ({
      other,
      order,
      score:
        jaccard(title, companionWords(other.title)) +
        (sharesAuthor(book.author, other.author) ? SHARED_AUTHOR_BONUS : 0),
    }))
    .sort((a, b) => b.score - a.score || a.order - b.order)
    .map(({ other }) => other);
}

/** The state record paired with `companionHash`. */
export function withCompanion(state: BookStateRecord, companionHash: string, time: number): BookStateRecord {
  return { ...state, companionHash, updatedAt: time };
}

/** The state record without its partner. */
export function withoutCompanion(state: BookStateRecord, time: number): BookStateRecord {
  const { companionHash: _removed, ...rest } = state;
  return { ...rest, updatedAt: time };
}
