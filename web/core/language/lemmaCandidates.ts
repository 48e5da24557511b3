// Dictionary-form guesses for an inflected word, tried in order when a word
// is looked up in dictionaries or in level and frequency lists. Light rules
// only: the surface always comes first, so a dictionary that holds the
// inflected form still answers with it.

import { koDeinflect } from './koDeinflect';
import { baseLanguage } from './normalizeLangCode';
import { cleanSurface } from './wordKey';

const PLURAL_STRIPPING_LANGUAGES = new Set(['es', 'fr', 'it', 'pt', 'de', 'nl', 'ca', 'ro']);
const WHITESPACE = /\s/u;

const charCount = (text: string): number => {
  let count = 0;
  for (const _ of text) count++;
  return count;
};

/** The string without its last letter when its last two letters are equal. */
function undoubled(text: string): string | null {
  const chars = Array.from(text);
  const n = chars.length;
  return n >= 2 && chars[n - 1] === chars[n - 2] ? chars.slice(0, -1).join('') : null;
}

/** English forms of the lower-cased word: likely forms first, bare stems after. */
export function englishCandidates(word: string): string[] {
  const likely: string[] = [];
  const stems: string[] = [];
  const known = (form: string) => likely.includes(form) || stems.includes(form);
  const addLikely = (form: string | null) => {
    if (form !== null && charCount(form) >= 2 && !known(form)) likely.push(form);
  };
  const addStem = (form: string) => {
    if (charCount(form) >= 3 && !known(form)) stems.push(form);
  };
  const n = charCount(word);
  const cut = (suffix: string) => word.slice(0, word.length - suffix.length);

  if (word.endsWith('ies') && n > 4) addLikely(`${cut('ies')}y`);
  if (word.endsWith('s') && !word.endsWith('ss') && n > 3) addLikely(cut('s'));
  if (word.endsWith('es') && n > 3) addStem(cut('es'));
  if (word.endsWith('ing') && n > 5) {
    addLikely(`${cut('ing')}e`);
    addLikely(undoubled(cut('ing')));
    addStem(cut('ing'));
  }
  if (word.endsWith('ed') && n > 3) {
    addLikely(`${cut('ed')}e`);
    addLikely(undoubled(cut('ed')));
    addStem(cut('ed'));
  }
  if (word.endsWith('est') && n > 4) {
    addLikely(cut('st'));
    addLikely(undoubled(cut('est')));
    addStem(cut('est'));
  }
  if (word.endsWith('er') && n > 4) {
    addLikely(cut('r'));
    addLikely(undoubled(cut('er')));
    addStem(cut('er'));
  }
  return [...likely, ...stems];
}

/** Romance and Germanic plurals: "-es" then "-s" stripped. */
function pluralCandidates(word: string): string[] {
  const out: string[] = [];
  const n = charCount(word);
  if (word.endsWith('es') && n > 3) out.push(word.slice(0, -2));
  if (word.endsWith('s') && n > 2) out.push(word.slice(0, -1));
  return out;
}

/**
 * The surface, then the forms its language suggests, without repeats. A
 * phrase is looked up as it is. Invisible in-word characters are removed and
 * the text is composed (NFC) first, as for word keys.
 */
export function lemmaCandidates(surface: string, lang: string | null | undefined): string[] {
  const trimmed = cleanSurface(surface).trim();
  if (trimmed === '') return [];
  if (WHITESPACE.test(trimmed)) return [trimmed];
  const list = [trimmed];
  const base = baseLanguage(lang);
  if (base === 'ko') {
    for (const guess of koDeinflect(trimmed)) if (!list.includes(guess)) list.push(guess);
    return list;
  }
  if (base === 'zh' || base === 'ja') return list;
  const add = (form: string) => {
    if (charCount(form) >= 2 && !list.includes(form)) list.push(form);
  };
  const lower = trimmed.toLowerCase();
  if (lower !== trimmed) add(lower);
  if (base === 'en') for (const form of englishCandidates(lower)) add(form);
  else if (PLURAL_STRIPPING_LANGUAGES.has(base)) for (const form of pluralCandidates(lower)) add(form);
  return list;
}
