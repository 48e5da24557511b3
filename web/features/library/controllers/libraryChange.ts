// The library change notification: views reload on it, and it schedules the
// push to external services.
import { useEffect, useRef } from 'react';
import { getIntegrationScheduler } from './integrationScheduler';

export const LIBRARY_CHANGE_EVENT = 'ovra:library-change';

export function notifyLibraryChange(): void {
  if (typeof window !== 'undefined') window.dispatchEvent(new Event(LIBRARY_CHANGE_EVENT));
  getIntegrationScheduler().notify();
}

/**
 * Calls `callback` when the library changes, when the window gains focus and
 * when the page becomes visible: another window, or sync, may have changed it
 * meanwhile.
 */
export function useLibraryChange(callback: () => void): void {
  const latest = useRef(callback);
  latest.current = callback;
  useEffect(() => {
    const call = () => latest.current();
    const onVisibility = () => {
      if (document.visibilityState === 'visible') latest.current();
    };
    window.addEventListener(LIBRARY_CHANGE_EVENT, call);
    window.addEventListener('focus', call);
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      window.removeEventListener(LIBRARY_CHANGE_EVENT, call);
      window.removeEventListener('focus', call);
      document.removeEventListener('visibilitychange', onVisibility);
    };
  }, []);
}
