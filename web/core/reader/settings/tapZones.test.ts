import { describe, expect, it } from 'vitest';
import { cellFor, DEFAULT_TAP_ZONES, loadTapZones, resolveTapAction, saveTapZones, TAP_ZONES_KEY } from './tapZones';
import { memoryStorage } from './testing';

describe('tap zones', () => {
  it.each<[number, number, number]>([
    [0.1, 0.1, 0],
    [0.5, 0.1, 1],
    [0.9, 0.1, 2],
    [0.5, 0.5, 4],
    [0.34, 0.67, 7],
    [0, 0, 0],
    [-3, 0.5, 3],
    [1, 1, 8],
    [7, 0.5, 5],
    [Number.NaN, Number.POSITIVE_INFINITY, 0],
    [0.999999, 0.3333, 2],
  ])('a tap at (%d, %d) is in cell %d', (x, y, cell) => {
    expect(cellFor(x, y)).toBe(cell);
  });

  it.each<[string, string | undefined, boolean, string[]]>([
    ['nothing stored', undefined, false, DEFAULT_TAP_ZONES.cells],
    ['unparsable', '{"enabled":', false, DEFAULT_TAP_ZONES.cells],
    ['enabled only as true', '{"enabled":"true"}', false, DEFAULT_TAP_ZONES.cells],
    [
      'an unknown action, which takes the cell’s default',
      JSON.stringify({
        enabled: true,
        cells: ['next', 'explode', 'prev', 'tts', 'none', 'bookmark', 7, 'chapterPrev', 'chapterNext', 'extra'],
      }),
      true,
      ['next', 'toggleHud', 'prev', 'tts', 'none', 'bookmark', 'prev', 'chapterPrev', 'chapterNext'],
    ],
    [
      'too few cells',
      JSON.stringify({ enabled: true, cells: ['tts'] }),
      true,
      ['tts', ...DEFAULT_TAP_ZONES.cells.slice(1)],
    ],
  ])('loads %s', (_, stored, enabled, cells) => {
    const zones = loadTapZones(memoryStorage(stored === undefined ? {} : { [TAP_ZONES_KEY]: stored }));
    expect(zones).toEqual({ enabled, cells });
  });

  it('saves and loads a grid, and resolves a missing cell to none', () => {
    const storage = memoryStorage();
    const zones = { enabled: true, cells: [...DEFAULT_TAP_ZONES.cells.slice(0, 8), 'bookmark' as const] };
    saveTapZones(storage, zones);
    expect(loadTapZones(storage)).toEqual(zones);
    expect(resolveTapAction(zones, 8)).toBe('bookmark');
    expect(resolveTapAction(zones, 9)).toBe('none');
  });
});
