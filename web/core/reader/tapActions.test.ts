import { describe, expect, it } from 'vitest';
import { DEFAULT_TAP_ZONES } from './settings/tapZones';
import { type TapContext, type TapInput, type TapOutcome, tapOutcome } from './tapActions';

const tap = (zone: TapInput['zone'], x = 0.5, y = 0.5, onInteractive = false): TapInput => ({
  zone,
  x,
  y,
  onInteractive,
});
const base: TapContext = { tapToTurn: true, swapTapArea: false, zones: DEFAULT_TAP_ZONES, scrolled: false, dir: 'ltr' };
const zones = {
  enabled: true,
  cells: ['chapterPrev', 'bookmark', 'chapterNext', 'prev', 'tts', 'next', 'none', 'toggleHud', 'none'] as const,
};
const custom = { ...base, zones: { ...zones, cells: [...zones.cells] } };

describe('tapOutcome', () => {
  it.each<[string, TapInput, Partial<TapContext>, TapOutcome]>([
    ['left turns back', tap('left', 0.1), {}, { kind: 'turn', which: 'prev' }],
    ['right turns on', tap('right', 0.9), {}, { kind: 'turn', which: 'next' }],
    ['the middle toggles the bars', tap('center'), {}, { kind: 'toggleHud' }],
    ['left turns on in a right-to-left book', tap('left', 0.1), { dir: 'rtl' }, { kind: 'turn', which: 'next' }],
    ['swapped sides exchange left and right', tap('left', 0.1), { swapTapArea: true }, { kind: 'turn', which: 'next' }],
    ['an interactive element keeps its tap', tap('right', 0.9, 0.5, true), {}, { kind: 'none' }],
    ['with tap to turn off nothing happens', tap('right', 0.9), { tapToTurn: false }, { kind: 'none' }],
    ['scrolled, a side tap does nothing', tap('right', 0.9), { scrolled: true }, { kind: 'none' }],
    ['scrolled, the middle still toggles the bars', tap('center'), { scrolled: true }, { kind: 'toggleHud' }],
    ['a custom zone runs its cell', tap('left', 0.1, 0.1), custom, { kind: 'chapter', delta: -1 }],
    [
      'custom zones work with tap to turn off',
      tap('center', 0.5, 0.1),
      { ...custom, tapToTurn: false },
      { kind: 'bookmark' },
    ],
    ['a custom zone in the bottom row', tap('center', 0.5, 0.9), custom, { kind: 'toggleHud' }],
    [
      'custom zones use the middle row when scrolled',
      tap('center', 0.5, 0.05),
      { ...custom, scrolled: true },
      { kind: 'tts' },
    ],
    [
      'a custom next turns the right-hand page',
      tap('right', 0.9, 0.5),
      { ...custom, dir: 'rtl' },
      { kind: 'turn', which: 'prev' },
    ],
    ['a custom none does nothing', tap('left', 0.1, 0.9), custom, { kind: 'none' }],
  ])('%s', (_, input, context, outcome) => {
    expect(tapOutcome(input, { ...base, ...context })).toEqual(outcome);
  });
});
