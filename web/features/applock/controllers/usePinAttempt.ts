import { useCallback, useEffect, useMemo, useState } from 'react';
import { browserStorage } from '../../../ui';
import { createPinStore, type PinStore } from '../stores/pinStore';
import { createPinThrottle } from './pinThrottle';

export interface PinAttempt {
  store: PinStore;
  // Seconds until the next try is accepted; 0 when it may be tried now.
  waitSeconds: number;
  // Verifies against the stored PIN, counting failures; false while waiting.
  attempt: (pin: string) => Promise<boolean>;
}

export function usePinAttempt(): PinAttempt {
  const store = useMemo(() => createPinStore(browserStorage), []);
  const throttle = useMemo(() => createPinThrottle(browserStorage), []);
  const [waitUntil, setWaitUntil] = useState(() => Date.now() + throttle.remaining(Date.now()));
  const [now, setNow] = useState(() => Date.now());

  useEffect(() => {
    if (waitUntil <= now) return;
    const timer = setTimeout(() => setNow(Date.now()), Math.min(1000, waitUntil - now));
    return () => clearTimeout(timer);
  }, [waitUntil, now]);

  const attempt = useCallback(
    async (pin: string) => {
      const started = Date.now();
      if (throttle.remaining(started) > 0) return false;
      const ok = await store.verifyPin(pin);
      const at = Date.now();
      if (ok) throttle.reset();
      else throttle.recordFailure(at);
      setWaitUntil(at + throttle.remaining(at));
      setNow(at);
      return ok;
    },
    [store, throttle],
  );

  return { store, waitSeconds: Math.max(0, Math.ceil((waitUntil - now) / 1000)), attempt };
}
