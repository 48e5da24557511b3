// Reading-statistics settings: goals and the thresholds that turn page
// activity into reading sessions.
import { clamp, coerceBoolean, isPlainObject, toFiniteNumber } from './values';

export interface ReadingStatsSettings {
  enabled: boolean;
  localOnly: boolean;
  dailyGoalMinutes: number;
  annualBooksGoal: number;
  rolloverHour: number;
  weeklyGrace: number;
  idleTimeoutMs: number;
  pageClampMinMs: number;
  pageClampMaxMs: number;
  sessionGapMs: number;
}

export const DEFAULT_READING_STATS_SETTINGS: ReadingStatsSettings = {
  enabled: true,
  localOnly: true,
  dailyGoalMinutes: 20,
  annualBooksGoal: 24,
  rolloverHour: 4,
  weeklyGrace: 1,
  idleTimeoutMs: 120_000,
  pageClampMinMs: 3_000,
  pageClampMaxMs: 120_000,
  sessionGapMs: 300_000,
};

type NumericField = Exclude<keyof ReadingStatsSettings, 'enabled' | 'localOnly'>;

/** [min, max] of each number; the page clamp's maximum is also never below its minimum. */
export const READING_STATS_RANGES: Readonly<Record<NumericField, readonly [number, number]>> = {
  dailyGoalMinutes: [1, 1440],
  annualBooksGoal: [1, 100_000],
  rolloverHour: [0, 23],
  weeklyGrace: [0, 7],
  idleTimeoutMs: [10_000, 3_600_000],
  pageClampMinMs: [0, 600_000],
  pageClampMaxMs: [0, 1_800_000],
  sessionGapMs: [30_000, 3_600_000],
};

function integerIn(value: unknown, field: NumericField, min = READING_STATS_RANGES[field][0]): number {
  const number = toFiniteNumber(value);
  const base = number === undefined ? DEFAULT_READING_STATS_SETTINGS[field] : Math.trunc(number);
  return clamp(base, min, READING_STATS_RANGES[field][1]);
}

export function resolveReadingStatsSettings(value: unknown): ReadingStatsSettings {
  const stored = isPlainObject(value) ? value : {};
  const pageClampMinMs = integerIn(stored.pageClampMinMs, 'pageClampMinMs');
  return {
    enabled: coerceBoolean(stored.enabled, DEFAULT_READING_STATS_SETTINGS.enabled),
    localOnly: coerceBoolean(stored.localOnly, DEFAULT_READING_STATS_SETTINGS.localOnly),
    dailyGoalMinutes: integerIn(stored.dailyGoalMinutes, 'dailyGoalMinutes'),
    annualBooksGoal: integerIn(stored.annualBooksGoal, 'annualBooksGoal'),
    rolloverHour: integerIn(stored.rolloverHour, 'rolloverHour'),
    weeklyGrace: integerIn(stored.weeklyGrace, 'weeklyGrace'),
    idleTimeoutMs: integerIn(stored.idleTimeoutMs, 'idleTimeoutMs'),
    pageClampMinMs,
    pageClampMaxMs: integerIn(stored.pageClampMaxMs, 'pageClampMaxMs', pageClampMinMs),
    sessionGapMs: integerIn(stored.sessionGapMs, 'sessionGapMs'),
  };
}
