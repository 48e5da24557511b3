// Where view settings are kept: one record per book, and a copy of the last
// record written by any book, which a book without its own starts from.
import { resolveViewSettings } from './resolveViewSettings';
import { readStoredJson, type StringStorage, writeStoredJson } from './storedJson';
import { DEFAULT_VIEW_SETTINGS, type ViewSettings } from './viewSettings';

export const VIEW_SETTINGS_KEY = 'ovra:view-settings';

export function bookViewSettingsKey(bookHash: string): string {
  return `${VIEW_SETTINGS_KEY}:${bookHash}`;
}

/** The book's record, else the last one written by any book, else the defaults. */
export function loadViewSettings(storage: StringStorage | undefined, bookHash: string): ViewSettings {
  const stored = readStoredJson(storage, bookViewSettingsKey(bookHash)) ?? readStoredJson(storage, VIEW_SETTINGS_KEY);
  return stored === undefined ? { ...DEFAULT_VIEW_SETTINGS } : resolveViewSettings(stored);
}

/** Writes the whole record for the book and as the last one used. */
export function saveViewSettings(storage: StringStorage | undefined, bookHash: string, settings: ViewSettings): void {
  writeStoredJson(storage, bookViewSettingsKey(bookHash), settings);
  writeStoredJson(storage, VIEW_SETTINGS_KEY, settings);
}
