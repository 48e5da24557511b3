import { describe, expect, it } from 'vitest';
import { createPositionSaver, positionFromRelocation, type ReadingPosition, type Timers } from './positionSaver';

// Timers that fire only when the test says the time has come.
function manualTimers() {
  let next = 0;
  const pending = new Map<number, { callback: () => void; at: number }>();
  let now = 0;
  const timers: Timers = {
    set: (callback, ms) => {
      pending.set(++next, { callback, at: now + ms });
      return next;
    },
    clear: (handle) => pending.delete(handle as number),
  };
  return {
    timers,
    advance(ms: number) {
      now += ms;
      for (const [id, timer] of [...pending]) {
        if (timer.at > now) continue;
        pending.delete(id);
        timer.callback();
      }
    },
    get pending() {
      return pending.size;
    },
  };
}

const at = (fraction: number): ReadingPosition => ({ fraction, cfi: `epubcfi(/6/${Math.round(fraction * 100)})` });

function saverWithLog(options: { fail?: (position: ReadingPosition) => boolean } = {}) {
  const clock = manualTimers();
  const saved: number[] = [];
  const errors: unknown[] = [];
  const saver = createPositionSaver({
    delayMs: 800,
    timers: clock.timers,
    save: async (position) => {
      if (options.fail?.(position)) throw new Error(`cannot save ${position.fraction}`);
      saved.push(position.fraction);
    },
    onError: (error) => errors.push(error),
  });
  return { clock, saved, errors, saver };
}

describe('createPositionSaver', () => {
  it('saves only the last of quick turns, once the delay has passed since the last', async () => {
    const { clock, saved, saver } = saverWithLog();
    saver.record(at(0.1));
    clock.advance(500);
    saver.record(at(0.2));
    clock.advance(500);
    saver.record(at(0.3));
    clock.advance(799);
    expect(saved).toEqual([]);
    clock.advance(1);
    await saver.flush();
    expect(saved).toEqual([0.3]);
    expect(clock.pending).toBe(0);
  });

  it('saves by itself when the delay passes', async () => {
    const { clock, saved, saver } = saverWithLog();
    saver.record(at(0.4));
    clock.advance(800);
    await saver.flush();
    expect(saved).toEqual([0.4]);
  });

  it('saves a position recorded just before closing at once, and nothing more after', async () => {
    const { clock, saved, saver } = saverWithLog();
    saver.record(at(0.5));
    clock.advance(800);
    saver.record(at(0.6));
    clock.advance(100);
    await saver.flush();
    await saver.flush();
    clock.advance(10_000);
    await saver.flush();
    expect(saved).toEqual([0.5, 0.6]);
  });

  it('keeps saving after a failed save and reports the failure', async () => {
    const { clock, saved, errors, saver } = saverWithLog({ fail: (p) => p.fraction === 0.1 });
    saver.record(at(0.1));
    clock.advance(800);
    saver.record(at(0.2));
    await saver.flush();
    expect(saved).toEqual([0.2]);
    expect(errors).toEqual([new Error('cannot save 0.1')]);
  });

  it('finishes saves in the order they started, even when an earlier one is slower', async () => {
    const clock = manualTimers();
    const order: number[] = [];
    let releaseFirst: () => void = () => undefined;
    const saver = createPositionSaver({
      timers: clock.timers,
      save: (position) =>
        position.fraction === 0.1
          ? new Promise<void>((resolve) => {
              releaseFirst = () => {
                order.push(0.1);
                resolve();
              };
            })
          : Promise.resolve().then(() => void order.push(position.fraction)),
    });
    saver.record(at(0.1));
    clock.advance(800);
    saver.record(at(0.2));
    const done = saver.flush();
    // The first save starts on the chain's next turn; let it begin before releasing it.
    await Promise.resolve();
    releaseFirst();
    await done;
    expect(order).toEqual([0.1, 0.2]);
  });
});

describe('positionFromRelocation', () => {
  it.each<[string, Parameters<typeof positionFromRelocation>[0], ReadingPosition]>([
    [
      'with a CFI and counted locations',
      { fraction: 0.25, cfi: 'epubcfi(/6/4)', location: { current: 3, total: 12 } },
      { fraction: 0.25, cfi: 'epubcfi(/6/4)', progress: [3, 12] },
    ],
    ['without a CFI or locations', { fraction: 0.5 }, { fraction: 0.5 }],
    ['with locations not yet counted', { fraction: 0.5, location: { current: 0, total: 0 } }, { fraction: 0.5 }],
  ])('%s', (_, relocation, position) => {
    expect(positionFromRelocation(relocation)).toEqual(position);
  });
});
