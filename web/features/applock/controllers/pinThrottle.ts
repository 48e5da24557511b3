// Slows down guessing: after five wrong PINs every further try has to wait,
// twice as long each time, up to half a minute. The count survives a reload.

export const FREE_PIN_ATTEMPTS = 5;
export const MAX_PIN_WAIT_MS = 30_000;
export const PIN_FAILURES_STORAGE_KEY = 'ovra.applock.failures';

export interface PinFailures {
  count: number;
  lastAt: number;
}

export const NO_PIN_FAILURES: PinFailures = { count: 0, lastAt: 0 };

export function pinWaitMs(failures: number): number {
  if (failures < FREE_PIN_ATTEMPTS) return 0;
  return Math.min(1000 * 2 ** (failures - FREE_PIN_ATTEMPTS), MAX_PIN_WAIT_MS);
}

// Milliseconds left before the next try is accepted.
export function pinWaitRemaining(failures: PinFailures, now: number): number {
  const wait = pinWaitMs(failures.count);
  return Math.max(0, failures.lastAt + wait - now);
}

export function normalizePinFailures(raw: string | null, now: number): PinFailures {
  if (raw === null) return NO_PIN_FAILURES;
  try {
    const value: unknown = JSON.parse(raw);
    if (!value || typeof value !== 'object') return NO_PIN_FAILURES;
    const { count, lastAt } = value as Record<string, unknown>;
    if (typeof count !== 'number' || typeof lastAt !== 'number') return NO_PIN_FAILURES;
    if (!Number.isInteger(count) || count < 0 || !Number.isFinite(lastAt)) return NO_PIN_FAILURES;
    // A time in the future would lock the pad for good; read it as now.
    return { count: Math.min(count, 1000), lastAt: Math.min(lastAt, now) };
  } catch {
    return NO_PIN_FAILURES;
  }
}

export interface PinThrottle {
  remaining(now: number): number;
  recordFailure(now: number): void;
  reset(): void;
}

export function createPinThrottle(getStorage: () => Storage | undefined): PinThrottle {
  let memory: PinFailures = NO_PIN_FAILURES;
  const read = (now: number): PinFailures => {
    try {
      const storage = getStorage();
      if (storage) return normalizePinFailures(storage.getItem(PIN_FAILURES_STORAGE_KEY), now);
    } catch {
      // Fall back to the count of this page.
    }
    return memory;
  };
  const write = (failures: PinFailures) => {
    memory = failures;
    try {
      const storage = getStorage();
      if (failures.count === 0) storage?.removeItem(PIN_FAILURES_STORAGE_KEY);
      else storage?.setItem(PIN_FAILURES_STORAGE_KEY, JSON.stringify(failures));
    } catch {
      // The in-memory count still applies.
    }
  };
  return {
    remaining: (now) => pinWaitRemaining(read(now), now),
    recordFailure: (now) => write({ count: read(now).count + 1, lastAt: now }),
    reset: () => write(NO_PIN_FAILURES),
  };
}
