import { describe, expect, it } from 'vitest';
import { appLockPinEntered, initialAppLockState, type AppLockFlowState } from './appLockFlow';
import { createPinThrottle, normalizePinFailures, pinWaitMs } from './pinThrottle';

describe('pin waits', () => {
  it.each([
    [0, 0],
    [4, 0],
    [5, 1000],
    [6, 2000],
    [7, 4000],
    [9, 16_000],
    [10, 30_000],
    [50, 30_000],
  ])('after %i failures the next try waits %i ms', (failures, wait) => {
    expect(pinWaitMs(failures)).toBe(wait);
  });

  it('keeps the count across pages and clears it on success', () => {
    const map = new Map<string, string>();
    const storage = {
      getItem: (k: string) => map.get(k) ?? null,
      setItem: (k: string, v: string) => void map.set(k, v),
      removeItem: (k: string) => void map.delete(k),
    } as unknown as Storage;
    const first = createPinThrottle(() => storage);
    for (let i = 0; i < 6; i++) first.recordFailure(10_000);
    const second = createPinThrottle(() => storage);
    expect(second.remaining(10_500)).toBe(1500);
    expect(second.remaining(12_000)).toBe(0);
    second.reset();
    expect(first.remaining(10_000)).toBe(0);
  });

  it.each<[string, string | null, number]>([
    ['absent', null, 0],
    ['garbage', 'x', 0],
    ['negative count', '{"count":-3,"lastAt":0}', 0],
    ['huge count capped', '{"count":1e9,"lastAt":0}', 1000],
  ])('stored failures: %s', (_name, raw, count) => {
    expect(normalizePinFailures(raw, 5000).count).toBe(count);
  });

  it('does not lock forever when the stored time lies in the future', () => {
    expect(normalizePinFailures('{"count":20,"lastAt":9e15}', 1000).lastAt).toBe(1000);
  });
});

describe('app-lock page flow', () => {
  const run = (start: AppLockFlowState, steps: [string, boolean][]) =>
    steps.reduce(
      (acc, [pin, ok]) => {
        const t = appLockPinEntered(acc.state, pin, ok);
        return { state: t.state, effects: [...acc.effects, t.effect], finished: t.finished };
      },
      { state: start, effects: [] as string[], finished: false },
    );

  it('sets a PIN after confirming it', () => {
    const r = run(initialAppLockState(false), [
      ['1234', false],
      ['1234', false],
    ]);
    expect(r).toMatchObject({ effects: ['none', 'store-pin'], finished: true });
  });

  it('starts over with a notice when the confirmation differs', () => {
    const r = run(initialAppLockState(false), [
      ['1234', false],
      ['4321', false],
    ]);
    expect(r).toMatchObject({ state: { step: 'enter-new', notice: 'applock.mismatch' }, finished: false });
    expect(r.state.pending).toBeUndefined();
  });

  it('changes the PIN only after the current one', () => {
    const start: AppLockFlowState = { step: 'verify-change' };
    expect(run(start, [['0000', false]]).state).toEqual({ step: 'verify-change', notice: 'applock.wrong' });
    const r = run(start, [
      ['1111', true],
      ['2222', false],
      ['2222', false],
    ]);
    expect(r).toMatchObject({ effects: ['none', 'none', 'store-pin'], finished: true });
  });

  it('removes the lock only with the right PIN', () => {
    const start: AppLockFlowState = { step: 'verify-disable' };
    expect(run(start, [['0000', false]])).toMatchObject({ effects: ['none'], finished: false });
    expect(run(start, [['1111', true]])).toMatchObject({ effects: ['remove-pin'], finished: true });
  });

  it('opens on the menu when a PIN exists', () => {
    expect(initialAppLockState(true)).toEqual({ step: 'menu' });
  });
});
