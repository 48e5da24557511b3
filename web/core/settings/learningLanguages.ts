// The languages the user is learning, with optional goals.
import { AUTO_LANG, normalizeLangCode } from '../language';
import { isMember, isPlainObject, toFiniteNumber } from './values';

export const BAND_SCHEMES = ['CEFR', 'HSK', 'JLPT', 'NIKL'] as const;
export type BandScheme = (typeof BAND_SCHEMES)[number];

/** The levels of each proficiency scheme, easiest first. */
export const LEVEL_ORDER: Readonly<Record<BandScheme, readonly string[]>> = {
  JLPT: ['N5', 'N4', 'N3', 'N2', 'N1'],
  CEFR: ['A1', 'A2', 'B1', 'B2', 'C1', 'C2'],
  HSK: ['1', '2', '3', '4', '5', '6', '7-9'],
  NIKL: ['1', '2', '3'],
};

/** Most learning languages kept; more than this is not a real profile. */
export const MAX_LEARNING_LANGUAGES = 100;

export interface ProficiencyGoal {
  scheme: BandScheme;
  level: string;
}

export interface LearningLanguage {
  targetLang: string;
  startedAt: number;
  nativeLanguage?: string;
  proficiencyGoal?: ProficiencyGoal;
  dailyGoal?: number;
}

function coerceGoal(value: unknown): ProficiencyGoal | undefined {
  if (!isPlainObject(value)) return undefined;
  const scheme = value.scheme === 'TOPIK' ? 'NIKL' : value.scheme;
  if (!isMember(BAND_SCHEMES, scheme)) return undefined;
  const level = typeof value.level === 'number' ? String(value.level) : value.level;
  if (typeof level !== 'string' || !LEVEL_ORDER[scheme].includes(level)) return undefined;
  return { scheme, level };
}

/**
 * Keeps entries whose normalised target language is real; the first entry of
 * each language wins. A missing start time becomes `now`.
 */
export function coerceLearningLanguages(value: unknown, now: number): LearningLanguage[] {
  if (!Array.isArray(value)) return [];
  const result: LearningLanguage[] = [];
  const seen = new Set<string>();
  for (const entry of value) {
    if (result.length >= MAX_LEARNING_LANGUAGES) break;
    if (!isPlainObject(entry) || typeof entry.targetLang !== 'string') continue;
    const targetLang = normalizeLangCode(entry.targetLang);
    if (targetLang === '' || targetLang === AUTO_LANG || seen.has(targetLang)) continue;
    seen.add(targetLang);
    const startedAt = toFiniteNumber(entry.startedAt);
    const language: LearningLanguage = {
      targetLang,
      startedAt: startedAt !== undefined && startedAt > 0 ? startedAt : now,
    };
    if (typeof entry.nativeLanguage === 'string') {
      const native = normalizeLangCode(entry.nativeLanguage);
      if (native !== '') language.nativeLanguage = native;
    }
    const goal = coerceGoal(entry.proficiencyGoal);
    if (goal) language.proficiencyGoal = goal;
    const dailyGoal = toFiniteNumber(entry.dailyGoal);
    if (dailyGoal !== undefined && dailyGoal > 0) language.dailyGoal = Math.max(1, Math.round(dailyGoal));
    result.push(language);
  }
  return result;
}
