import { describe, expect, it } from 'vitest';
import {
  advanceSession,
  formatInterval,
  type KeyPress,
  resolveReviewSession,
  reviewBookLink,
  reviewKeyAction,
} from './session';

const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({
  key,
  metaKey: false,
  ctrlKey: false,
  altKey: false,
  ...mods,
});

describe('review keys', () => {
  it.each([
    [' ', false, 'reveal'],
    ['Enter', false, 'reveal'],
    ['3', false, undefined],
    ['1', true, { rate: 1 }],
    ['2', true, { rate: 2 }],
    ['3', true, { rate: 3 }],
    [' ', true, { rate: 3 }],
    ['Enter', true, { rate: 3 }],
    ['4', true, { rate: 4 }],
    ['5', true, undefined],
    ['s', false, 'suspend'],
    ['S', true, 'suspend'],
    ['B', false, 'bury'],
    ['b', true, 'bury'],
  ])('%j with the answer shown: %s', (key, revealed, action) => {
    expect(reviewKeyAction(press(key), revealed, false)).toEqual(action);
  });

  it.each([
    ['Ctrl', { ctrlKey: true }],
    ['Alt', { altKey: true }],
    ['Meta', { metaKey: true }],
  ])('ignores keys with %s held, and keys typed into a field', (_name, mods) => {
    expect(reviewKeyAction(press('1', mods), true, false)).toBeUndefined();
    expect(reviewKeyAction(press('s', mods), true, false)).toBeUndefined();
    expect(reviewKeyAction(press('3'), true, true)).toBeUndefined();
    expect(reviewKeyAction(press('b'), false, true)).toBeUndefined();
  });
});

describe('review session', () => {
  it('requeues a forgotten card at the end and moves on', () => {
    expect(advanceSession({ queue: ['a', 'b'], position: 0 }, true)).toEqual({ queue: ['a', 'b', 'a'], position: 1 });
    expect(advanceSession({ queue: ['a', 'b'], position: 1 }, false)).toEqual({ queue: ['a', 'b'], position: 2 });
  });

  it.each([
    [
      { queue: ['a', 'b'], position: 1 },
      { queue: ['a', 'b'], position: 1 },
    ],
    [
      { queue: ['a', 7, '', 'b'], position: 9 },
      { queue: ['a', 'b'], position: 2 },
    ],
    [
      { queue: ['a'], position: -3 },
      { queue: ['a'], position: 0 },
    ],
    [
      { queue: ['a'], position: 0.5 },
      { queue: ['a'], position: 0 },
    ],
    [{ queue: [], position: 0 }, undefined],
    [{ queue: 'a' }, undefined],
    [null, undefined],
  ])('resolves a stored session %j', (stored, expected) => {
    expect(resolveReviewSession(stored)).toEqual(expected);
  });
});

describe('interval labels', () => {
  it.each([
    [0, '<10m'],
    [-1, '<10m'],
    [1, '1d'],
    [29, '29d'],
    [30, '1mo'],
    [364, '12mo'],
    [365, '1.0y'],
    [36_500, '100.0y'],
  ])('%i days read %s', (days, label) => {
    expect(formatInterval(days)).toBe(label);
  });
});

describe('book links', () => {
  const hash = 'ab'.repeat(32);
  it.each([
    [
      'the context',
      { bookHash: hash, cfi: 'epubcfi(/6/4!/4/2:3)' },
      {},
      `/reader?book=${hash}&loc=epubcfi%28%2F6%2F4%21%2F4%2F2%3A3%29`,
    ],
    [
      'the note when the context lacks a place',
      { bookHash: hash },
      { bookHash: hash, cfi: 'x&y=z' },
      `/reader?book=${hash}&loc=x%26y%3Dz`,
    ],
    ['nothing for a hash that is not one', { bookHash: '../../x', cfi: 'c' }, {}, undefined],
    ['nothing for an upper-case hash', {}, { bookHash: hash.toUpperCase(), cfi: 'c' }, undefined],
    ['nothing without a place', undefined, { bookHash: hash }, undefined],
  ])('links from %s', (_name, context, note, expected) => {
    expect(reviewBookLink(context, note)).toBe(expected);
  });
});
