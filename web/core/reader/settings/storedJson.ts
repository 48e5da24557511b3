// Web Storage as the reader's settings use it: JSON values that may be
// missing, damaged or refused, and writes that may fail when storage is full
// or off. Either way the caller keeps working with what it has in memory.

export interface StringStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** Stored values longer than this are treated as damaged and not parsed. */
export const MAX_STORED_CHARS = 512 * 1024;

/** The parsed value under `key`, or undefined when absent, unreadable or unparsable. */
export function readStoredJson(storage: StringStorage | undefined, key: string): unknown {
  try {
    const text = storage?.getItem(key);
    if (text == null || text.length > MAX_STORED_CHARS) return undefined;
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** Writes `value` as JSON; a refused write leaves the stored value as it was. */
export function writeStoredJson(storage: StringStorage | undefined, key: string, value: unknown): boolean {
  try {
    if (!storage) return false;
    storage.setItem(key, JSON.stringify(value));
    return true;
  } catch {
    return false;
  }
}
