import { describe, expect, it } from 'vitest';
import { compareHLC, formatHLC, HLCClock, MAX_CLOCK_LEAD_MS, maxHLC, parseHLC } from './hlc';

const T0 = 1_700_000_000_000;

function manualClock(device: string, start = T0) {
  let physical = start;
  const clock = new HLCClock(device, () => physical);
  return { clock, set: (ms: number) => (physical = ms) };
}

describe('HLC texts', () => {
  it('formats and parses round trip, device ids with "-" included', () => {
    expect(formatHLC(T0, 5, 'd')).toBe('0018bcfe56800-00000005-d');
    const device = '3f1c2b7e-9a0d-4e55-8c1a-2b3c4d5e6f70';
    expect(parseHLC(formatHLC(T0, 0xffff_ffff, device))).toEqual({ ms: T0, counter: 0xffff_ffff, device });
  });

  it.each([
    ['no separators', 'abc'],
    ['one separator', '0018bcfe56800-00000005'],
    ['empty device', '0018bcfe56800-00000005-'],
    ['upper-case hex', '0018BCFE56800-00000005-d'],
    ['unpadded time', '18bcfe56800-00000005-d'],
    ['non-hex counter', '0018bcfe56800-0000000g-d'],
    ['space in device', '0018bcfe56800-00000005-a b'],
    ['oversized device', `0018bcfe56800-00000005-${'x'.repeat(129)}`],
  ])('rejects %s', (_, text) => {
    expect(() => parseHLC(text)).toThrow(`invalid HLC: ${text.slice(0, 200)}`);
  });

  it('orders by time, then counter, then device; max keeps a on ties and skips null', () => {
    const times: string[] = [
      formatHLC(T0 + 1, 0, 'a'),
      formatHLC(T0, 2, 'a'),
      formatHLC(T0, 1, 'b'),
      formatHLC(T0, 1, 'a'),
    ];
    expect([...times].sort(compareHLC)).toEqual([times[3], times[2], times[1], times[0]]);
    // Hex digits order correctly only because of the padding: 0x10 ms after 0xf ms.
    expect(compareHLC(formatHLC(0xf, 0, 'a'), formatHLC(0x10, 0, 'a'))).toBe(-1);
    const [latest = '', , third = ''] = times;
    expect(maxHLC(third, latest)).toBe(latest);
    expect(maxHLC(null, third)).toBe(third);
    expect(maxHLC(third, null)).toBe(third);
    expect(maxHLC(null, null)).toBeNull();
  });
});

describe('HLCClock', () => {
  it('counts within one millisecond, resets on a new one and never goes back with the wall clock', () => {
    const { clock, set } = manualClock('d');
    expect([clock.now(), clock.now()]).toEqual([formatHLC(T0, 0, 'd'), formatHLC(T0, 1, 'd')]);
    set(T0 + 5);
    expect(clock.now()).toBe(formatHLC(T0 + 5, 0, 'd'));
    set(T0 - 1000);
    expect(clock.now()).toBe(formatHLC(T0 + 5, 1, 'd'));
  });

  it.each([
    // [own writes before, remote time, expected next now()]
    [
      'remote ahead: its time, its counter + 1, then + 1 for now',
      0,
      formatHLC(T0 + 10, 7, 'r'),
      formatHLC(T0 + 10, 9, 'd'),
    ],
    ['remote at own time: max counter + 1', 3, formatHLC(T0, 1, 'r'), formatHLC(T0, 4, 'd')],
    ['remote at own time with higher counter', 1, formatHLC(T0, 6, 'r'), formatHLC(T0, 8, 'd')],
    ['remote behind: own counter + 1', 2, formatHLC(T0 - 50, 9, 'r'), formatHLC(T0, 3, 'd')],
  ])('receive: %s', (_, ownWrites, remote, expected) => {
    const { clock } = manualClock('d');
    for (let i = 0; i < ownWrites; i++) clock.now();
    clock.receive(remote);
    expect(clock.now()).toBe(expected);
  });

  it('resets the counter when the wall clock is ahead of both', () => {
    const { clock, set } = manualClock('d');
    clock.now();
    set(T0 + 100);
    clock.receive(formatHLC(T0 + 50, 9, 'r'));
    expect(clock.now()).toBe(formatHLC(T0 + 100, 1, 'd'));
  });

  it('follows a remote time at most an hour ahead of the wall clock', () => {
    const { clock } = manualClock('d');
    clock.receive(formatHLC(T0 + MAX_CLOCK_LEAD_MS, 4, 'r'));
    expect(clock.now()).toBe(formatHLC(T0 + MAX_CLOCK_LEAD_MS, 6, 'd'));

    const far = manualClock('d');
    far.clock.receive(formatHLC(T0 + 10 * MAX_CLOCK_LEAD_MS, 4, 'r'));
    expect(far.clock.now()).toBe(formatHLC(T0 + MAX_CLOCK_LEAD_MS, 2, 'd'));
    // Repeated far-future stamps cannot ratchet the clock past the cap either.
    far.clock.receive(formatHLC(T0 + 20 * MAX_CLOCK_LEAD_MS, 0, 'r'));
    expect(parseHLC(far.clock.now()).ms).toBe(T0 + MAX_CLOCK_LEAD_MS);
  });

  it('refuses a malformed remote time without moving', () => {
    const { clock } = manualClock('d');
    expect(() => clock.receive('ffffffffffffffff-0-x')).toThrow('invalid HLC: ffffffffffffffff-0-x');
    expect(clock.now()).toBe(formatHLC(T0, 0, 'd'));
  });

  it('carries a full counter into the next millisecond so times stay ordered', () => {
    const { clock } = manualClock('d');
    clock.receive(formatHLC(T0, 0xffff_fffe, 'r'));
    const a = clock.now();
    const b = clock.now();
    expect([a, b]).toEqual([formatHLC(T0 + 1, 0, 'd'), formatHLC(T0 + 1, 1, 'd')]);
  });
});
