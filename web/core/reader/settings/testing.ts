import type { StringStorage } from './storedJson';

/** Web Storage in memory; `full` makes every write fail as a full quota does. */
export function memoryStorage(
  entries: Record<string, string> = {},
  full = false,
): StringStorage & { data: Map<string, string> } {
  const data = new Map(Object.entries(entries));
  return {
    data,
    getItem: (key) => data.get(key) ?? null,
    setItem: (key, value) => {
      if (full) throw new DOMException('quota', 'QuotaExceededError');
      data.set(key, value);
    },
  };
}
