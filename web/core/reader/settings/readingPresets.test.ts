import { describe, expect, it } from 'vitest';
import {
  applyPreset,
  createPreset,
  deletePreset,
  loadPresets,
  READING_PRESETS_KEY,
  replaceAllPresets,
} from './readingPresets';
import { memoryStorage } from './testing';
import { DEFAULT_VIEW_SETTINGS } from './viewSettings';

const stored = (list: unknown) => memoryStorage({ [READING_PRESETS_KEY]: JSON.stringify(list) });
const fields = {
  fontSizePx: 20,
  fontFamily: '',
  lineHeight: 1.8,
  themeKey: 'sepia',
  justify: true,
  flow: 'scrolled',
} as const;

describe('reading presets', () => {
  it.each<[string, unknown, string[]]>([
    ['keeps entries with an id, a name and a numeric size', [{ id: 'a', name: 'Night', fontSizePx: 18 }], ['a']],
    [
      'drops an entry without a numeric font size',
      [
        { id: 'a', name: 'A', fontSizePx: '18' },
        { id: 'b', name: 'B', fontSizePx: 18 },
      ],
      ['b'],
    ],
    [
      'drops entries without a text id or name, and repeated ids',
      [
        { id: 1, name: 'A', fontSizePx: 18 },
        { id: 'b', fontSizePx: 18 },
        { id: 'c', name: 'C', fontSizePx: 18 },
        { id: 'c', name: 'D', fontSizePx: 18 },
      ],
      ['c'],
    ],
    ['gives nothing for a value that is not a list', { id: 'a', name: 'A', fontSizePx: 18 }, []],
    [
      'cuts a list longer than anyone keeps',
      Array.from({ length: 150 }, (_, i) => ({ id: `p${i}`, name: 'P', fontSizePx: 16 })),
      Array.from({ length: 100 }, (_, i) => `p${i}`),
    ],
  ])('%s', (_, list, ids) => {
    expect(loadPresets(stored(list)).map((p) => p.id)).toEqual(ids);
  });

  it('checks stored fields like view settings', () => {
    const [preset] = loadPresets(
      stored([
        {
          id: 'a',
          name: 'A',
          fontSizePx: 500,
          fontFamily: 'x; } *{',
          lineHeight: 7,
          themeKey: '<b>',
          justify: 'yes',
          flow: 'sideways',
        },
      ]),
    );
    expect(preset).toEqual({
      id: 'a',
      name: 'A',
      fontSizePx: 72,
      fontFamily: '',
      lineHeight: 1.4,
      themeKey: 'light',
      justify: false,
      flow: 'paginated',
    });
  });

  it('gives an empty list for unparsable storage', () => {
    expect(loadPresets(memoryStorage({ [READING_PRESETS_KEY]: '[{' }))).toEqual([]);
  });

  it('creates, applies and deletes a preset; a blank name saves nothing', () => {
    const storage = memoryStorage();
    expect(createPreset(storage, '   ', fields)).toEqual([]);
    expect(storage.data.size).toBe(0);
    const [preset] = createPreset(storage, '  Evening ', { ...DEFAULT_VIEW_SETTINGS, ...fields });
    expect(preset).toMatchObject({ name: 'Evening', ...fields });
    expect(Object.keys(preset ?? {}).sort()).toEqual([
      'flow',
      'fontFamily',
      'fontSizePx',
      'id',
      'justify',
      'lineHeight',
      'name',
      'themeKey',
    ]);
    expect(loadPresets(storage)).toEqual([preset]);
    expect(applyPreset(DEFAULT_VIEW_SETTINGS, fields)).toMatchObject({ ...fields, flowChosen: true });
    expect(deletePreset(storage, preset?.id ?? '')).toEqual([]);
    expect(loadPresets(storage)).toEqual([]);
  });

  it('replaces the whole list with a checked one', () => {
    const storage = stored([{ id: 'old', name: 'Old', fontSizePx: 16 }]);
    const next = replaceAllPresets(storage, [{ id: 'new', name: 'New', fontSizePx: 18 }, { id: 'bad' }]);
    expect(next.map((p) => p.id)).toEqual(['new']);
    expect(loadPresets(storage)).toEqual(next);
  });
});
