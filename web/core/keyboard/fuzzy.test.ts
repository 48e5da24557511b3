import { describe, expect, it } from 'vitest';
import { FUZZY_LIMIT, fuzzyFilter, fuzzyMatch, markedRuns } from './fuzzy';

describe('fuzzyMatch', () => {
  it.each<[string, string, number | undefined, number[] | undefined]>([
    // g at 0: 4 + 4 (word start); s at 6: 4 + 4 (word start) − 2 (gap); +2 first at 0; −0.14 length.
    ['gs', 'Go to Settings', 15.86, [0, 6]],
    ['gs', 'Go to AI settings', 15.83, [0, 9]],
    // Three adjacent letters from the start: (4+4) + (4+4) + (4+4) + 2 − 0.07.
    ['lib', 'Library', 25.93, [0, 1, 2]],
    // The walk is greedy: no "i" follows the first "a".
    ['ai', 'Library', undefined, undefined],
    // r at 3, y at 6 after a gap of two: 4 + 4 − 1 − 0.07.
    ['ry', 'Library', 6.93, [3, 6]],
    ['xyz', 'Library', undefined, undefined],
    ['S', 'Go to settings', undefined, undefined],
    ['S', 'Go to Settings', 4 + 4 - 0.14, [6]],
    ['p', 'a-p', 4 + 4 - 0.03, [2]],
    ['p', 'a›p', 4 + 4 - 0.03, [2]],
  ])('%j in %j', (query, text, score, positions) => {
    const match = fuzzyMatch(query, text);
    if (score === undefined) {
      expect(match).toBeUndefined();
      return;
    }
    expect(match?.score).toBeCloseTo(score, 10);
    expect(match?.positions).toEqual(positions);
  });

  it('caps the gap penalty at four characters', () => {
    const near = fuzzyMatch('ab', 'a....b');
    const far = fuzzyMatch('ab', 'a..........b');
    // Gap 4 and gap 10 both cost 2; only the length term differs.
    expect((near?.score ?? 0) - (far?.score ?? 0)).toBeCloseTo(0.06, 10);
  });
});

describe('fuzzyFilter', () => {
  const texts = ['Go to AI settings', 'Go to Settings', 'Open podcasts', 'Go to search'];

  it('ranks by score, then shorter text, then input order', () => {
    expect(fuzzyFilter('gs', texts, (t) => t).map((r) => r.item)).toEqual([
      'Go to search',
      'Go to Settings',
      'Go to AI settings',
    ]);
    expect(fuzzyFilter('o', ['xo', 'yo'], (t) => t).map((r) => r.item)).toEqual(['xo', 'yo']);
  });

  it('returns the first items unscored for a blank query', () => {
    const result = fuzzyFilter('   ', texts, (t) => t, 2);
    expect(result).toEqual([
      { item: texts[0], match: { score: 0, positions: [] } },
      { item: texts[1], match: { score: 0, positions: [] } },
    ]);
  });

  it('trims the query and keeps at most the limit', () => {
    const many = Array.from({ length: 80 }, (_, i) => `item ${i}`);
    expect(fuzzyFilter(' item ', many, (t) => t)).toHaveLength(FUZZY_LIMIT);
    expect(fuzzyFilter(' item 7', many, (t) => t)[0]?.item).toBe('item 7');
  });
});

describe('markedRuns', () => {
  // What the palette shows for a query: the matched letters, in their title.
  const marked = (query: string, title: string) =>
    markedRuns(title, fuzzyMatch(query, title)?.positions ?? [])
      .filter((run) => run.marked)
      .map((run) => run.text);

  it.each<[string, string, string[]]>([
    ['set', 'Settings', ['Set']],
    ['gs', 'Go to Settings', ['G', 'S']],
    // Characters outside the Basic Multilingual Plane take two UTF-16 units
    // in the matcher's positions; the marks must still land on the letters.
    ['lib', '📚 Library', ['Lib']],
    ['r', '𝐀𝐁 Radio', ['R']],
    ['📚', '📚 Library', ['📚']],
  ])('marks %j in %j as %j', (query, title, runs) => {
    expect(marked(query, title)).toEqual(runs);
  });

  it('keeps the whole text in order', () => {
    const runs = markedRuns('a😀bc', [0, 3]);
    expect(runs).toEqual([
      { text: 'a', marked: true },
      { text: '😀', marked: false },
      { text: 'b', marked: true },
      { text: 'c', marked: false },
    ]);
  });
});
