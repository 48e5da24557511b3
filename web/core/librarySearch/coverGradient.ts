// A stable coloured tile for books without a cover, picked by the book's hash.

const COVER_COLOURS: readonly (readonly [string, string])[] = [
  ['#1f3a5f', '#0e3566'],
  ['#6b4f1d', '#4b2f00'],
  ['#3f5f92', '#1c3559'],
  ['#775a19', '#694400'],
  ['#2b4c7e', '#102a4c'],
  ['#4b2f00', '#291800'],
];

const FNV_OFFSET = 0x811c9dc5;
const FNV_PRIME = 0x01000193;

/** 32-bit FNV-1a over the UTF-16 code units of `seed`. */
function fnv1a(seed: string): number {
  let hash = FNV_OFFSET;
  for (let i = 0; i < seed.length; i++) {
    hash ^= seed.charCodeAt(i);
    hash = Math.imul(hash, FNV_PRIME) >>> 0;
  }
  return hash >>> 0;
}

export function coverGradient(seed: string): string {
  const [from, to] = COVER_COLOURS[fnv1a(seed) % COVER_COLOURS.length] as readonly [string, string];
  return `linear-gradient(150deg, ${from}, ${to})`;
}
