// The load rule of every settings field, and the migration every load applies.
import { coerceModuleSettings } from '../modules/modules';
import { resolveContentTransform } from './contentTransform';
import { coerceLearningLanguages } from './learningLanguages';
import { resolveHomeSettings, resolveLibraryViewSettings } from './libraryView';
import { resolveReadingStatsSettings } from './readingStats';
import { resolveRsvpSettings } from './rsvp';
import {
  ANNOTATION_QUICK_ACTIONS,
  copySettingsBase,
  LIBRARY_SEARCH_SORTS,
  RATING_SHARE_CONSENTS,
  SETTINGS_BASE,
  SETTINGS_FIELDS,
  SETTINGS_SCHEMA_VERSION,
  type AnnotationQuickAction,
  type SystemSettings,
} from './schema';
import { coerceCardTypes, normalizeScheduling } from './srs';
import { resolveTranslationHub } from './translationHub';
import { resolveTtsConfig } from './tts';
import { coerceBoolean, coerceMember, coerceStringMap, isPlainObject } from './values';

export interface LoadContext {
  /** Start time given to learning languages stored without one. */
  now: number;
}

type FieldRules = { [K in keyof SystemSettings]: (stored: unknown, context: LoadContext) => SystemSettings[K] };

function booleanRule(
  field: { [K in keyof SystemSettings]: SystemSettings[K] extends boolean ? K : never }[keyof SystemSettings],
) {
  return (stored: unknown) => coerceBoolean(stored, SETTINGS_BASE[field]);
}

/** "wikipedia" was the old name of the dictionary action. */
export function coerceAnnotationQuickAction(stored: unknown): AnnotationQuickAction {
  return coerceMember(ANNOTATION_QUICK_ACTIONS, stored === 'wikipedia' ? 'dictionary' : stored, 'dictionary');
}

export function coerceSyncCategories(stored: unknown): Record<string, boolean> {
  return coerceStringMap(stored, (_group, on): on is boolean => typeof on === 'boolean');
}

export function coerceCustomShortcutMap(stored: unknown): Record<string, string> {
  return coerceStringMap(stored, (command, chord): chord is string => command !== '' && typeof chord === 'string');
}

/** What a stored value of each field becomes; a value that fails gives the field's default. */
export const SETTINGS_LOAD_RULES: FieldRules = {
  schemaVersion: () => SETTINGS_SCHEMA_VERSION,
  modules: coerceModuleSettings,
  keepLogin: booleanRule('keepLogin'),
  autoUpload: booleanRule('autoUpload'),
  openLastBooks: booleanRule('openLastBooks'),
  autoImportBooksOnOpen: booleanRule('autoImportBooksOnOpen'),
  autoCheckUpdates: booleanRule('autoCheckUpdates'),
  screenWakeLock: booleanRule('screenWakeLock'),
  openBookInNewWindow: booleanRule('openBookInNewWindow'),
  telemetryEnabled: booleanRule('telemetryEnabled'),
  annotationQuickAction: coerceAnnotationQuickAction,
  ratingShareConsent: (stored) => coerceMember(RATING_SHARE_CONSENTS, stored, 'unset'),
  syncCategories: coerceSyncCategories,
  customShortcuts: coerceCustomShortcutMap,
  contentTransform: resolveContentTransform,
  examplesEnabled: booleanRule('examplesEnabled'),
  passiveCapture: booleanRule('passiveCapture'),
  srsCardTypes: coerceCardTypes,
  srsScheduling: normalizeScheduling,
  learningLanguages: (stored, { now }) => coerceLearningLanguages(stored, now),
  locale: (stored) => (typeof stored === 'string' ? stored : ''),
  tts: resolveTtsConfig,
  translationHub: resolveTranslationHub,
  readingStats: resolveReadingStatsSettings,
  rsvp: resolveRsvpSettings,
  libraryView: resolveLibraryViewSettings,
  home: resolveHomeSettings,
  librarySearchSort: (stored) => coerceMember(LIBRARY_SEARCH_SORTS, stored, 'relevance'),
  autoMatchMetadata: booleanRule('autoMatchMetadata'),
  lastOpenBooks: coerceLastOpenBooks,
};

// More books than anyone keeps open side by side; a longer stored list is
// damage, and every start would copy all of it.
export const MAX_LAST_OPEN_BOOKS = 64;

function coerceLastOpenBooks(stored: unknown): string[] {
  if (!Array.isArray(stored)) return [];
  const hashes: string[] = [];
  for (const hash of stored) {
    if (hashes.length >= MAX_LAST_OPEN_BOOKS) break;
    if (typeof hash === 'string') hashes.push(hash);
  }
  return hashes;
}

function applyRule<K extends keyof SystemSettings>(
  record: SystemSettings,
  field: K,
  stored: unknown,
  context: LoadContext,
): void {
  record[field] = SETTINGS_LOAD_RULES[field](stored, context);
}

/**
 * Builds a complete record from whatever was stored: unknown fields are
 * dropped and every field gets a valid value. A stored value that is not a
 * plain object gives a fresh copy of the defaults.
 */
export function migrateSystemSettings(stored: unknown, context: LoadContext = { now: Date.now() }): SystemSettings {
  const record = copySettingsBase();
  if (!isPlainObject(stored)) return record;
  for (const field of SETTINGS_FIELDS) {
    applyRule(record, field, Object.hasOwn(stored, field) ? stored[field] : undefined, context);
  }
  return record;
}
