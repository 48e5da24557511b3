// Fuzzy matching for the command palette: query characters must appear in
// order; adjacent runs, word starts and an early start score higher.

export const FUZZY_LIMIT = 50;

export interface FuzzyMatch {
  score: number;
  positions: number[];
}

export interface FuzzyResult<T> {
  item: T;
  match: FuzzyMatch;
}

const WORD_SEPARATORS = new Set([' ', '/', '-', '_', '·', '›']);

export function fuzzyMatch(query: string, text: string): FuzzyMatch | undefined {
  const caseSensitive = query !== query.toLowerCase();
  const q = caseSensitive ? query : query.toLowerCase();
  const t = caseSensitive ? text : text.toLowerCase();
  const positions: number[] = [];
  let score = 0;
  let qi = 0;
  for (let p = 0; p < t.length && qi < q.length; p++) {
    if (t[p] !== q[qi]) continue;
    const previous = positions[positions.length - 1];
    score += 4;
    if (previous !== undefined && p === previous + 1) score += 4;
    if (p === 0 || WORD_SEPARATORS.has(t[p - 1] ?? '')) score += 4;
    if (previous !== undefined) score -= 0.5 * Math.min(p - previous - 1, 4);
    positions.push(p);
    qi++;
  }
  if (qi < q.length) return undefined;
  if (positions[0] === 0) score += 2;
  score -= 0.01 * text.length;
  return { score, positions };
}

export function fuzzyFilter<T>(
  query: string,
  items: readonly T[],
  textOf: (item: T) => string,
  limit: number = FUZZY_LIMIT,
): FuzzyResult<T>[] {
  const q = query.trim();
  if (!q) return items.slice(0, limit).map((item) => ({ item, match: { score: 0, positions: [] } }));
  const scored: { item: T; match: FuzzyMatch; length: number; index: number }[] = [];
  items.forEach((item, index) => {
    const text = textOf(item);
    const match = fuzzyMatch(q, text);
    if (match) scored.push({ item, match, length: text.length, index });
  });
  scored.sort((a, b) => b.match.score - a.match.score || a.length - b.length || a.index - b.index);
  return scored.slice(0, limit).map(({ item, match }) => ({ item, match }));
}

export interface MarkedRun {
  text: string;
  marked: boolean;
}

// Cuts text into runs of matched and unmatched characters at the positions
// fuzzyMatch reports, which count UTF-16 units; a character outside the
// Basic Multilingual Plane is never split.
export function markedRuns(text: string, positions: readonly number[]): MarkedRun[] {
  const marked = new Set(positions);
  const runs: MarkedRun[] = [];
  let offset = 0;
  for (const ch of text) {
    const isMarked = marked.has(offset);
    offset += ch.length;
    const last = runs[runs.length - 1];
    if (last && last.marked === isMarked) last.text += ch;
    else runs.push({ text: ch, marked: isMarked });
  }
  return runs;
}
