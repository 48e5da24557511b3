import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createIntegrationScheduler, runIntegrationPass } from './integrationScheduler';

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});

afterEach(() => {
  vi.useRealTimers();
});

/** Notifies at the given times and returns when each pass started. */
async function passStarts(notifyAt: number[], passMs = 0, failFirst = false): Promise<number[]> {
  const starts: number[] = [];
  const scheduler = createIntegrationScheduler({
    runPass: async () => {
      starts.push(Date.now());
      if (passMs > 0) await new Promise((resolve) => setTimeout(resolve, passMs));
      if (failFirst && starts.length === 1) throw new Error('service down');
    },
  });
  for (const time of notifyAt) {
    await vi.advanceTimersByTimeAsync(time - Date.now());
    scheduler.notify();
  }
  await vi.advanceTimersByTimeAsync(300_000);
  scheduler.dispose();
  return starts;
}

const burst = (from: number, count: number, step: number) => Array.from({ length: count }, (_, i) => from + i * step);

describe('integration scheduler', () => {
  it.each([
    ['one change waits out the debounce', [0], 0, [5_000]],
    ['each change restarts the debounce', [0, 4_000], 0, [9_000]],
    [
      'ten changes in two seconds make one pass, a minute after the last one ended',
      [0, ...burst(10_000, 10, 200)],
      0,
      [5_000, 65_000],
    ],
    ['a change during a pass runs another a minute after it ends', [0, 6_000], 3_000, [5_000, 68_000]],
    ['after a quiet minute only the debounce applies', [0, 100_000], 0, [5_000, 105_000]],
  ])('%s', async (_name, notifyAt, passMs, expected) => {
    expect(await passStarts(notifyAt, passMs)).toEqual(expected);
  });

  it('keeps scheduling after a pass fails', async () => {
    expect(await passStarts([0, 70_000], 0, true)).toEqual([5_000, 75_000]);
  });
});

describe('integration pass', () => {
  it('runs every step in order, past the ones that fail', async () => {
    vi.useRealTimers();
    const ran: string[] = [];
    await runIntegrationPass([
      async () => ran.push('highlights'),
      async () => {
        ran.push('tracker');
        throw new Error('account lookup failed');
      },
      async () => ran.push('webdav'),
    ]);
    expect(ran).toEqual(['highlights', 'tracker', 'webdav']);
  });
});
