// The tap-zone grid: what a tap does in each cell of a 3 × 3 grid over the
// page, when the reader has switched custom zones on.
import { readStoredJson, type StringStorage, writeStoredJson } from './storedJson';

export const TAP_ZONES_KEY = 'ovra:reader:tap-zones';

export const TAP_ACTIONS = [
  'none',
  'next',
  'prev',
  'chapterNext',
  'chapterPrev',
  'toggleHud',
  'bookmark',
  'tts',
] as const;
export type TapAction = (typeof TAP_ACTIONS)[number];

export interface TapZones {
  enabled: boolean;
  /** Nine actions in row order, top row first, left to right. */
  cells: TapAction[];
}

const DEFAULT_ROW: TapAction[] = ['prev', 'toggleHud', 'next'];
export const DEFAULT_TAP_ZONES: Readonly<TapZones> = {
  enabled: false,
  cells: [...DEFAULT_ROW, ...DEFAULT_ROW, ...DEFAULT_ROW],
};

const isTapAction = (x: unknown): x is TapAction => (TAP_ACTIONS as readonly unknown[]).includes(x);

export function resolveTapZones(raw: unknown): TapZones {
  const source = typeof raw === 'object' && raw !== null ? (raw as Record<string, unknown>) : {};
  const stored = Array.isArray(source.cells) ? source.cells : [];
  return {
    enabled: source.enabled === true,
    cells: DEFAULT_TAP_ZONES.cells.map((fallback, i) => (isTapAction(stored[i]) ? stored[i] : fallback)),
  };
}

export function loadTapZones(storage: StringStorage | undefined): TapZones {
  return resolveTapZones(readStoredJson(storage, TAP_ZONES_KEY));
}

export function saveTapZones(storage: StringStorage | undefined, zones: TapZones): void {
  writeStoredJson(storage, TAP_ZONES_KEY, resolveTapZones(zones));
}

function third(value: number): number {
  if (!Number.isFinite(value) || value <= 0) return 0;
  if (value >= 1) return 2;
  return Math.min(2, Math.floor(3 * value));
}

/** The cell under a tap at (x, y), each a fraction of the page. */
export function cellFor(x: number, y: number): number {
  return 3 * third(y) + third(x);
}

export function resolveTapAction(zones: TapZones, cell: number): TapAction {
  return zones.cells[cell] ?? 'none';
}
