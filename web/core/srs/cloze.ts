// Where a headword occurs in a sentence, for cloze cards. An occurrence
// counts only as a whole word, except inside scripts written without spaces,
// where any match is the word.

const LETTER_OR_NUMBER = /[\p{L}\p{N}]/u;
const UNSPACED_SCRIPT = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}\p{Script=Thai}]/u;

export const CLOZE_BLANK = '▁▁▁▁';

function isBoundary(char: string | undefined): boolean {
  return char === undefined || !LETTER_OR_NUMBER.test(char) || UNSPACED_SCRIPT.test(char);
}

/** The whole code point that ends just before `index`. */
function charBefore(text: string, index: number): string | undefined {
  if (index <= 0) return undefined;
  const last = text.charCodeAt(index - 1);
  const isLowSurrogate = last >= 0xdc00 && last <= 0xdfff;
  return isLowSurrogate && index >= 2 ? text.slice(index - 2, index) : text.slice(index - 1, index);
}

function charAt(text: string, index: number): string | undefined {
  if (index >= text.length) return undefined;
  return String.fromCodePoint(text.codePointAt(index) as number);
}

export interface Span {
  start: number;
  end: number;
}

/** Every occurrence of `headword` in `sentence` (case-sensitive), searching on from one character after each match. */
export function clozeOccurrences(sentence: string, headword: string): Span[] {
  const spans: Span[] = [];
  if (headword === '' || sentence === '') return spans;
  for (let at = sentence.indexOf(headword); at !== -1; at = sentence.indexOf(headword, at + 1)) {
    const end = at + headword.length;
    if (isBoundary(charBefore(sentence, at)) && isBoundary(charAt(sentence, end))) spans.push({ start: at, end });
  }
  return spans;
}

export function clozeSpan(sentence: string | undefined, headword: string): Span | undefined {
  return clozeOccurrences(sentence ?? '', headword)[0];
}

/** The sentence with every occurrence blanked, or undefined when the headword does not occur. */
export function clozeBlankedText(sentence: string, headword: string, blank = CLOZE_BLANK): string | undefined {
  const spans = clozeOccurrences(sentence, headword);
  if (spans.length === 0) return undefined;
  let result = '';
  let from = 0;
  for (const span of spans) {
    // Overlapping matches ("aa" in "a aaa") are blanked once.
    if (span.start < from) continue;
    result += sentence.slice(from, span.start) + blank;
    from = span.end;
  }
  return result + sentence.slice(from);
}
