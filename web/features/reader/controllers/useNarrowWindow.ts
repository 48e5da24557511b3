// Whether the window is narrow enough that the contents float over the page.
import { useSyncExternalStore } from 'react';

const NARROW_QUERY = '(max-width: 767px)';

function subscribe(callback: () => void): () => void {
  if (typeof window.matchMedia !== 'function') return () => undefined;
  const query = window.matchMedia(NARROW_QUERY);
  query.addEventListener('change', callback);
  return () => query.removeEventListener('change', callback);
}

const isNarrow = () => typeof window.matchMedia === 'function' && window.matchMedia(NARROW_QUERY).matches;

export function useNarrowWindow(): boolean {
  return useSyncExternalStore(subscribe, isNarrow, () => false);
}
