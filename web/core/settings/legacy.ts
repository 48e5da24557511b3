// Settings that older versions kept in scattered Web Storage keys, and how
// each becomes a field of the settings record.
import { coerceLearningLanguages } from './learningLanguages';
import type { SettingsPatch } from './resolve';
import { SETTINGS_BASE, type SystemSettings } from './schema';
import { coerceCardTypes, normalizeScheduling } from './srs';
import { resolveTranslationHub } from './translationHub';
import { resolveTtsConfig } from './tts';
import { isPlainObject } from './values';

interface LegacyKey {
  key: string;
  field: keyof SystemSettings;
  /** The field's value from the stored text; `undefined` when the text is unusable. */
  convert(text: string, now: number): unknown;
}

function parseJson(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

function fromJson(coerce: (value: unknown, now: number) => unknown) {
  return (text: string, now: number) => {
    const parsed = parseJson(text);
    return parsed.ok ? coerce(parsed.value, now) : undefined;
  };
}

export const LEGACY_SETTINGS_KEYS: readonly LegacyKey[] = [
  { key: 'ovra:examples', field: 'examplesEnabled', convert: (text) => text !== '0' },
  { key: 'ovra:passive-capture', field: 'passiveCapture', convert: (text) => text === '1' },
  {
    key: 'ovra.srs.v1',
    field: 'srsCardTypes',
    convert: fromJson((value) => coerceCardTypes(isPlainObject(value) ? value.cardTypes : undefined)),
  },
  { key: 'ovra.srs.sched.v1', field: 'srsScheduling', convert: fromJson(normalizeScheduling) },
  { key: 'ovra.learning-languages.v1', field: 'learningLanguages', convert: fromJson(coerceLearningLanguages) },
  { key: 'ovra:locale', field: 'locale', convert: (text) => text },
  { key: 'ovra:tts', field: 'tts', convert: fromJson(resolveTtsConfig) },
  { key: 'ovra:translation', field: 'translationHub', convert: fromJson(resolveTranslationHub) },
];

/**
 * The legacy values to take: a key's value is taken only while the record's
 * field still holds its default, so a choice made since is never overwritten.
 */
export function collectLegacySettings(
  read: (key: string) => string | null,
  record: SystemSettings,
  now: number,
): SettingsPatch {
  const patch: Record<string, unknown> = {};
  for (const { key, field, convert } of LEGACY_SETTINGS_KEYS) {
    const text = read(key);
    if (text === null) continue;
    if (JSON.stringify(record[field]) !== JSON.stringify(SETTINGS_BASE[field])) continue;
    const value = convert(text, now);
    if (value !== undefined) patch[field] = value;
  }
  return patch as SettingsPatch;
}
