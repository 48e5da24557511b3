import { describe, expect, it } from 'vitest';
import { parseClockValue } from './clock';

describe('SMIL clock values', () => {
  it.each<[string, number | null]>([
    ['0:00:01.500', 1.5],
    ['1:02:03', 3723],
    ['10:00:00.25', 36000.25],
    ['02:30.5', 150.5],
    ['00:07', 7],
    ['1.5s', 1.5],
    ['1.5', 1.5],
    ['.25s', 0.25],
    ['500ms', 0.5],
    ['0.5min', 30],
    ['2h', 7200],
    ['npt=1.5s', 1.5],
    ['npt=0:00:02.000', 2],
    ['  3s  ', 3],
    ['0', 0],
  ])('reads %j as %s seconds', (text, seconds) => {
    expect(parseClockValue(text)).toBeCloseTo(seconds as number, 9);
  });

  it.each([
    ['minutes of 60', '0:60:00'],
    ['seconds of 60', '00:60'],
    ['a negative time', '-1s'],
    ['an unknown unit', '5sec'],
    ['a bare unit', 's'],
    ['text', 'soon'],
    ['an empty value', ''],
    ['too many fields', '1:2:3:4'],
    ['a fraction without digits', '1.s'],
    ['infinity', 'Infinity'],
  ])('refuses %s', (_, text) => {
    expect(parseClockValue(text)).toBeNull();
  });

  it('refuses what is not text', () => {
    expect(parseClockValue(null)).toBeNull();
    expect(parseClockValue(undefined)).toBeNull();
  });
});
