import { describe, expect, it } from 'vitest';
import { knownStats, textKnownStats } from './knownStats';
import { resolveVocabRecord, vocabRecordKey } from './record';
import { type VocabState, nextTapState, toggleIgnored, vocabStateCounts } from './states';

const words = (count: number, state: VocabState) =>
  Array.from({ length: count }, (_, i) => ({ surface: `w${i}`, state }));

describe('knownStats', () => {
  it.each([
    ['every counted word known', [...words(7, 'known')], 100],
    ['one known among 1,000', [...words(1, 'known'), ...words(999, 'new')], 1],
    ['999 known among 1,000', [...words(999, 'known'), ...words(1, 'learning')], 99],
    ['none known', [...words(3, 'learning'), ...words(2, 'new')], 0],
    ['nothing counted', [], 0],
    ['a half rounds up', [...words(1, 'known'), ...words(7, 'new')], 13],
    ['ignored words count nowhere', [...words(1, 'known'), ...words(5, 'ignored')], 100],
  ])('%s gives %i%%', (_label, entries, percent) => {
    expect(knownStats(entries).percent).toBe(percent);
  });

  it('counts occurrences and leaves numbers and punctuation out', () => {
    const stats = knownStats([
      { surface: 'the', state: 'known' },
      { surface: 'the', state: 'known' },
      { surface: 'cat', state: 'learning' },
      { surface: 'sat', state: 'new' },
      { surface: '1984', state: 'new' },
      { surface: '—', state: 'known' },
    ]);
    expect(stats).toEqual({ total: 4, known: 2, learning: 1, unknown: 1, percent: 50 });
  });
});

describe('textKnownStats', () => {
  it('counts every occurrence of the texts under their word keys', () => {
    const states: Record<string, VocabState> = { the: 'known', cat: 'learning', in: 'ignored' };
    const stats = textKnownStats(
      ['The cat sat in 1984.', 'THE CAT! the ca\u00ADt'],
      'en-US',
      (key) => states[key] ?? 'new',
    );
    expect(stats).toEqual({ total: 7, known: 3, learning: 3, unknown: 1, percent: 43 });
  });
});

describe('state moves', () => {
  it.each([
    ['new', 'learning', 'ignored'],
    ['learning', 'known', 'ignored'],
    ['known', 'new', 'ignored'],
    ['ignored', 'new', 'new'],
  ] as const)('%s: a tap gives %s, ignore gives %s', (state, tapped, ignored) => {
    expect(nextTapState(state)).toBe(tapped);
    expect(toggleIgnored(state)).toBe(ignored);
  });

  it('counts every state, unknown ones nowhere', () => {
    const entries = [{ state: 'known' }, { state: 'known' }, { state: 'bogus' }] as { state: VocabState }[];
    expect(vocabStateCounts(entries)).toEqual({ new: 0, learning: 0, known: 2, ignored: 0 });
  });
});

describe('resolveVocabRecord', () => {
  const NOW = 1_700_000_000_000;
  const base = {
    targetLang: 'en',
    lemmaKey: 'run',
    displaySurface: ' Run ',
    state: 'known',
    createdAt: 5,
    updatedAt: 6,
  };

  it('keeps a valid record and derives its key', () => {
    expect(resolveVocabRecord(base, NOW)).toEqual({
      key: vocabRecordKey('en', 'run'),
      targetLang: 'en',
      lemmaKey: 'run',
      displaySurface: 'Run',
      state: 'known',
      createdAt: 5,
      updatedAt: 6,
    });
  });

  it.each([
    ['a region tag is normalised', { targetLang: 'EN_us' }, { targetLang: 'en', key: 'en\u0000run' }],
    ['an old key is re-derived', { lemmaKey: 'RU\u00ADN' }, { lemmaKey: 'run' }],
    ['a missing surface falls back to the key', { displaySurface: 42 }, { displaySurface: 'run' }],
    ['a huge surface falls back to the key', { displaySurface: 'x'.repeat(300) }, { displaySurface: 'run' }],
    ['bad times become now', { createdAt: Number.NaN, updatedAt: -1 }, { createdAt: NOW, updatedAt: NOW }],
  ])('%s', (_label, patch, expected) => {
    expect(resolveVocabRecord({ ...base, ...patch }, NOW)).toMatchObject(expected);
  });

  it.each([
    ['state new', { state: 'new' }],
    ['an unknown state', { state: 'mastered' }],
    ['no language', { targetLang: '' }],
    ['language auto', { targetLang: 'auto' }],
    ['an endless language', { targetLang: 'x'.repeat(10_000) }],
    ['a long primary subtag', { targetLang: 'abcdefghijklmnopq' }],
    ['a number for a language', { targetLang: 7 }],
    ['a key of punctuation', { lemmaKey: '!!' }],
    ['an endless key', { lemmaKey: 'a'.repeat(1000) }],
  ])('refuses %s', (_label, patch) => {
    expect(resolveVocabRecord({ ...base, ...patch }, NOW)).toBeNull();
  });
});
