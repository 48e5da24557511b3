// SMIL clock values, as media overlays time their clips: "0:00:01.500"
// (full clock), "01.500" or "00:01.5" (partial clock), "1.5s", "1.5",
// "500ms", "0.5min", "1h" (timecounts), each optionally after the "npt="
// of older narrated books.

const FULL = /^(\d+):(\d{1,2}):(\d{1,2}(?:\.\d+)?)$/;
const PARTIAL = /^(\d{1,2}):(\d{1,2}(?:\.\d+)?)$/;
const TIMECOUNT = /^(\d+(?:\.\d+)?|\.\d+)(h|min|s|ms)?$/;
const UNIT_SECONDS: Record<string, number> = { h: 3600, min: 60, s: 1, ms: 0.001 };

/** Seconds named by a clock value; null when it is not one (including minutes or seconds of 60 or more). */
export function parseClockValue(value: string | null | undefined): number | null {
  if (typeof value !== 'string') return null;
  const text = value.trim().replace(/^npt=/, '');
  let seconds: number | null = null;
  const full = FULL.exec(text);
  const partial = full ? null : PARTIAL.exec(text);
  if (full) seconds = clock(Number(full[1]), Number(full[2]), Number(full[3]));
  else if (partial) seconds = clock(0, Number(partial[1]), Number(partial[2]));
  else {
    const count = TIMECOUNT.exec(text);
    if (count) seconds = Number(count[1]) * (UNIT_SECONDS[count[2] ?? 's'] ?? 1);
  }
  return seconds !== null && Number.isFinite(seconds) ? seconds : null;
}

function clock(hours: number, minutes: number, seconds: number): number | null {
  if (minutes >= 60 || seconds >= 60) return null;
  return hours * 3600 + minutes * 60 + seconds;
}
