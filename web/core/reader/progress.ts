// The footer's progress bar: where the reader is, where sections start, and
// how keys move the bar.

// Ticks closer together than this would merge into a smear on the bar.
export const MIN_TICK_GAP = 0.012;
// How far one press of an arrow key moves the bar.
export const PROGRESS_KEY_STEP = 0.02;

export function clampFraction(value: number): number {
  return Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0;
}

export function percentOf(fraction: number): number {
  return Math.round(clampFraction(fraction) * 100);
}

/**
 * The section starts drawn on the bar: none at the very ends, and none
 * closer than `MIN_TICK_GAP` to the last one kept.
 */
export function progressTicks(sectionFractions: readonly number[]): number[] {
  const ticks: number[] = [];
  for (const fraction of sectionFractions) {
    if (!Number.isFinite(fraction) || fraction <= 0.000001 || fraction >= 0.999999) continue;
    const last = ticks[ticks.length - 1];
    if (last !== undefined && fraction - last < MIN_TICK_GAP) continue;
    ticks.push(fraction);
  }
  return ticks;
}

/** The fraction a key moves the bar to, or null for a key the bar does not take. */
export function progressForKey(key: string, fraction: number): number | null {
  switch (key) {
    case 'ArrowLeft':
    case 'ArrowDown':
      return clampFraction(fraction - PROGRESS_KEY_STEP);
    case 'ArrowRight':
    case 'ArrowUp':
      return clampFraction(fraction + PROGRESS_KEY_STEP);
    case 'Home':
      return 0;
    case 'End':
      return 1;
    default:
      return null;
  }
}
