// The word key: the identity under which the user's knowledge of a word is
// stored, looked up and synced. Every feature derives it here, so a key
// computed by the reader is the key a lookup or a card finds.

import { baseLanguage } from './normalizeLangCode';

/**
 * Characters a book may put inside a word without changing it: soft hyphen,
 * zero-width space, word joiner and the zero-width no-break space. A
 * hyphenated EPUB and a plain one must give the same keys.
 */
const INVISIBLE_IN_WORDS = /[\u00AD\u200B\u2060\uFEFF]/g;
const LETTER = /\p{L}/u;
const EDGE_NOT_WORD = /^[^\p{L}\p{M}\p{N}]+|[^\p{L}\p{M}\p{N}]+$/gu;
const PLAIN_ASCII_WORD = /^[A-Za-z0-9]+(?:['.-][A-Za-z0-9]+)*$/;
/** Scripts whose case or width variants are distinct words. */
const UNFOLDED_LANGUAGES = new Set(['zh', 'ja', 'ko']);

// A book asks for the keys of thousands of words in one language: its answer is kept.
let lastLang: string | null | undefined = '';
let lastFolds = true;

function foldsCase(lang: string | null | undefined): boolean {
  if (lang !== lastLang) {
    lastFolds = !UNFOLDED_LANGUAGES.has(baseLanguage(lang));
    lastLang = lang;
  }
  return lastFolds;
}

/** True when the surface holds at least one letter; numbers and punctuation are never counted or stored. */
export function isCountableSurface(surface: string): boolean {
  return LETTER.test(surface);
}

/**
 * The surface without the invisible characters above, in NFC, so composed and
 * decomposed spellings are one word. Offsets into page text are never taken
 * from the result.
 */
export function cleanSurface(surface: string): string {
  return surface.replace(INVISIBLE_IN_WORDS, '').normalize('NFC');
}

/**
 * The stored identity of a word: punctuation around it stripped, inner
 * punctuation kept ("don't", "e-mail"), lower case except in Chinese,
 * Japanese and Korean. No lemmatisation: "run" and "running" differ.
 * The empty string means the surface has no key.
 */
export function vocabKey(surface: string, lang: string | null | undefined): string {
  // Most words of most books: plain ASCII letters and digits, nothing to strip or compose.
  const folded = foldsCase(lang);
  if (PLAIN_ASCII_WORD.test(surface)) return folded ? surface.toLowerCase() : surface;
  const stripped = cleanSurface(surface).trim().replace(EDGE_NOT_WORD, '');
  if (stripped === '') return '';
  if (!folded) return stripped;
  // Lower-casing can leave a sequence that is no longer composed ("İ").
  return stripped.toLowerCase().normalize('NFC');
}
