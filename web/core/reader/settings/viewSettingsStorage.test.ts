import { describe, expect, it } from 'vitest';
import { memoryStorage } from './testing';
import { DEFAULT_VIEW_SETTINGS } from './viewSettings';
import { bookViewSettingsKey, loadViewSettings, saveViewSettings, VIEW_SETTINGS_KEY } from './viewSettingsStorage';

const BOOK = 'a'.repeat(64);
const OTHER = 'b'.repeat(64);

describe('view settings storage', () => {
  it.each<[string, Record<string, string>, number]>([
    [
      'the book’s own record',
      { [bookViewSettingsKey(BOOK)]: '{"fontSizePx":22}', [VIEW_SETTINGS_KEY]: '{"fontSizePx":30}' },
      22,
    ],
    ['the last record of any book when the book has none', { [VIEW_SETTINGS_KEY]: '{"fontSizePx":30}' }, 30],
    ['the defaults when nothing is stored', {}, 16],
    [
      'the global record when the book’s is unparsable',
      { [bookViewSettingsKey(BOOK)]: '{"fontSize', [VIEW_SETTINGS_KEY]: '{"fontSizePx":30}' },
      30,
    ],
    ['the defaults when everything is damaged', { [bookViewSettingsKey(BOOK)]: 'null', [VIEW_SETTINGS_KEY]: '[' }, 16],
    [
      'a record far too long to be ours as absent',
      { [bookViewSettingsKey(BOOK)]: `{"x":"${'x'.repeat(600_000)}"}` },
      16,
    ],
  ])('loads %s', (_, entries, fontSizePx) => {
    expect(loadViewSettings(memoryStorage(entries), BOOK).fontSizePx).toBe(fontSizePx);
  });

  it('saves to the book and as the last used, which another book then opens with', () => {
    const storage = memoryStorage();
    saveViewSettings(storage, BOOK, { ...DEFAULT_VIEW_SETTINGS, themeKey: 'sepia' });
    expect(loadViewSettings(storage, BOOK).themeKey).toBe('sepia');
    expect(loadViewSettings(storage, OTHER).themeKey).toBe('sepia');
    saveViewSettings(storage, OTHER, { ...DEFAULT_VIEW_SETTINGS, themeKey: 'dark' });
    expect(loadViewSettings(storage, BOOK).themeKey).toBe('sepia');
  });

  it('keeps working without storage or with a full one', () => {
    const full = memoryStorage({}, true);
    expect(() => saveViewSettings(full, BOOK, DEFAULT_VIEW_SETTINGS)).not.toThrow();
    expect(loadViewSettings(full, BOOK)).toEqual(DEFAULT_VIEW_SETTINGS);
    const refusing = {
      getItem: () => {
        throw new DOMException('denied', 'SecurityError');
      },
      setItem: () => undefined,
    };
    expect(loadViewSettings(refusing, BOOK)).toEqual(DEFAULT_VIEW_SETTINGS);
    expect(loadViewSettings(undefined, BOOK)).toEqual(DEFAULT_VIEW_SETTINGS);
  });
});
