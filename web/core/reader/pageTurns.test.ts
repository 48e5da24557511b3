import { describe, expect, it } from 'vitest';
import { type PageKeyPress, type PageTurn, pageTurnForKey, turnForSide } from './pageTurns';

describe('pageTurnForKey', () => {
  // [press, left-to-right book, right-to-left book]
  it.each<[PageKeyPress, PageTurn | null, PageTurn | null]>([
    [{ key: 'ArrowRight' }, 'next', 'prev'],
    [{ key: 'ArrowLeft' }, 'prev', 'next'],
    [{ key: 'PageDown' }, 'next', 'next'],
    [{ key: 'PageUp' }, 'prev', 'prev'],
    [{ key: ' ' }, 'next', 'next'],
    [{ key: ' ', shiftKey: true }, 'prev', 'prev'],
    // Shift+arrow extends a selection; chords belong to the browser and the commands.
    [{ key: 'ArrowRight', shiftKey: true }, null, null],
    [{ key: 'ArrowRight', ctrlKey: true }, null, null],
    [{ key: 'PageDown', altKey: true }, null, null],
    [{ key: ' ', metaKey: true }, null, null],
    [{ key: 'ArrowUp' }, null, null],
    [{ key: 'Home' }, null, null],
    [{ key: 'j' }, null, null],
  ])('%o turns %s, or %s right to left', (press, ltr, rtl) => {
    expect(pageTurnForKey(press, 'ltr')).toBe(ltr);
    expect(pageTurnForKey(press, 'rtl')).toBe(rtl);
  });
});

describe('turnForSide', () => {
  it.each([
    ['left', 'ltr', 'prev'],
    ['right', 'ltr', 'next'],
    ['left', 'rtl', 'next'],
    ['right', 'rtl', 'prev'],
  ] as const)('%s side of a %s book turns %s', (side, dir, turn) => {
    expect(turnForSide(side, dir)).toBe(turn);
  });
});
