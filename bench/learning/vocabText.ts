// Deterministic English-like text for the word-colouring benchmarks: a
// vocabulary of distinct lower-case words and paragraphs drawn from it with a
// skew, so common words repeat as in real prose.

/** `count` distinct words of three to nine letters. */
export function bookWords(count: number): string[] {
  const letters = 'abcdefghijklmnopqrstuvwxyz';
  const words = new Set<string>();
  let seed = 7;
  while (words.size < count) {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    const length = 3 + (seed % 7);
    let word = '';
    let s = seed;
    for (let i = 0; i < length; i++) {
      word += letters[s % 26];
      s = Math.floor(s / 26) + i * 7919;
    }
    words.add(word);
  }
  return [...words];
}

/** A paragraph of `length` words with commas and a closing full stop; `salt` varies it. */
export function chapterText(words: readonly string[], length: number, salt: number): string {
  const out: string[] = [];
  let seed = (salt * 2654435761) >>> 0;
  for (let i = 0; i < length; i++) {
    seed = (Math.imul(seed ^ (seed >>> 13), 0x5bd1e995) + 0x9e3779b9) >>> 0;
    // The square of a uniform draw favours the start of the list: common words.
    const u = seed / 0x100000000;
    const word = words[Math.floor(u * u * words.length)] as string;
    out.push(i === 0 ? word[0]?.toUpperCase() + word.slice(1) : word);
    if (i % 11 === 10) out[out.length - 1] += ',';
  }
  return `${out.join(' ')}.`;
}
