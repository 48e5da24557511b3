// Keeps the screen on while the setting asks for it: a wake lock taken each
// time the page becomes visible (the platform drops it on hiding) and
// released when the setting goes off or the screen closes. Where the
// platform offers none, or refuses without a gesture, the screen may dim.
import { useEffect } from 'react';

interface WakeLockLike {
  release(): Promise<void>;
}
type WakeLockNavigator = Navigator & { wakeLock?: { request(type: 'screen'): Promise<WakeLockLike> } };

export function useWakeLock(on: boolean): void {
  useEffect(() => {
    const wakeLock = (navigator as WakeLockNavigator).wakeLock;
    if (!on || !wakeLock) return;
    let lock: WakeLockLike | undefined;
    let active = true;
    const request = () => {
      if (document.visibilityState !== 'visible') return;
      wakeLock.request('screen').then(
        (taken) => {
          if (active) lock = taken;
          else void taken.release();
        },
        () => undefined,
      );
    };
    request();
    document.addEventListener('visibilitychange', request);
    return () => {
      active = false;
      document.removeEventListener('visibilitychange', request);
      void lock?.release().catch(() => undefined);
    };
  }, [on]);
}
