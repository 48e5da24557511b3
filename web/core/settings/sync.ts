// The part of the settings record that travels between devices, and how a
// received copy is checked before it is applied.
import { coerceContentTransformFromSync } from './contentTransform';
import { coerceAnnotationQuickAction, coerceCustomShortcutMap, SETTINGS_LOAD_RULES } from './migrate';
import {
  ANNOTATION_QUICK_ACTIONS,
  LIBRARY_SEARCH_SORTS,
  RATING_SHARE_CONSENTS,
  SETTINGS_BASE,
  SETTINGS_FIELDS,
  SETTINGS_SYNC_BLACKLIST,
  type SyncableSettings,
  type SystemSettings,
} from './schema';
import { isMember, isPlainObject } from './values';

type SyncableField = keyof SyncableSettings;

export const SYNCABLE_SETTINGS_FIELDS = SETTINGS_FIELDS.filter(
  (field): field is SyncableField => !SETTINGS_SYNC_BLACKLIST.has(field),
);

export function syncableSettings(record: SystemSettings): SyncableSettings {
  const { schemaVersion: _version, lastOpenBooks: _open, ...syncable } = record;
  return syncable;
}

// Received values of these fields are taken only as plain objects or arrays,
// then coerced like a stored value.
const OBJECT_FIELDS = new Set<SyncableField>([
  'srsScheduling',
  'tts',
  'translationHub',
  'readingStats',
  'rsvp',
  'libraryView',
  'home',
  'syncCategories',
]);
const ARRAY_FIELDS = new Set<SyncableField>(['srsCardTypes', 'learningLanguages']);

type Accepted = { ok: true; value: unknown } | { ok: false };
const REJECTED: Accepted = { ok: false };

function acceptField(field: SyncableField, value: unknown, now: number): Accepted {
  if (OBJECT_FIELDS.has(field)) {
    return isPlainObject(value) ? { ok: true, value: SETTINGS_LOAD_RULES[field](value, { now }) } : REJECTED;
  }
  if (ARRAY_FIELDS.has(field)) {
    return Array.isArray(value) ? { ok: true, value: SETTINGS_LOAD_RULES[field](value, { now }) } : REJECTED;
  }
  switch (field) {
    case 'modules':
      if (!isPlainObject(value) || typeof value.workspaceProfile !== 'string' || !Array.isArray(value.enabledModules)) {
        return REJECTED;
      }
      return { ok: true, value: SETTINGS_LOAD_RULES.modules(value, { now }) };
    case 'customShortcuts':
      // Loading turns a damaged map into {}; from another device that would
      // erase every binding here, so a map that is not one is ignored.
      return isPlainObject(value) ? { ok: true, value: coerceCustomShortcutMap(value) } : REJECTED;
    case 'contentTransform': {
      const transform = coerceContentTransformFromSync(value);
      return transform ? { ok: true, value: transform } : REJECTED;
    }
    case 'librarySearchSort':
      return isMember(LIBRARY_SEARCH_SORTS, value) ? { ok: true, value } : REJECTED;
    case 'ratingShareConsent':
      return isMember(RATING_SHARE_CONSENTS, value) ? { ok: true, value } : REJECTED;
    case 'annotationQuickAction': {
      const action = value === 'wikipedia' ? 'dictionary' : value;
      return isMember(ANNOTATION_QUICK_ACTIONS, action)
        ? { ok: true, value: coerceAnnotationQuickAction(action) }
        : REJECTED;
    }
    default:
      return typeof value === typeof SETTINGS_BASE[field] ? { ok: true, value } : REJECTED;
  }
}

/**
 * The acceptable fields of a settings copy received from another device.
 * Only known, syncable fields present in the copy are looked at; a field that
 * fails its check is left out, so the local value stays.
 */
export function coerceSyncableSettings(received: unknown, now: number = Date.now()): Partial<SyncableSettings> {
  const result: Partial<Record<SyncableField, unknown>> = {};
  if (!isPlainObject(received)) return {};
  for (const field of SYNCABLE_SETTINGS_FIELDS) {
    if (!Object.hasOwn(received, field)) continue;
    const accepted = acceptField(field, received[field], now);
    if (accepted.ok) result[field] = accepted.value;
  }
  return result as Partial<SyncableSettings>;
}

/**
 * The syncable fields to write into the replicated row before a push: those
 * whose value differs (as JSON) from the baseline, which is the syncable
 * defaults overwritten by the values the row already holds.
 */
export function changedSyncableFields(
  record: SystemSettings,
  defaults: SystemSettings,
  rowValues: Readonly<Record<string, unknown>>,
): Partial<SyncableSettings> {
  const local = syncableSettings(record);
  const baseline: Record<string, unknown> = { ...syncableSettings(defaults) };
  for (const field of SYNCABLE_SETTINGS_FIELDS) {
    if (Object.hasOwn(rowValues, field)) baseline[field] = rowValues[field];
  }
  const changed: Partial<Record<SyncableField, unknown>> = {};
  for (const field of SYNCABLE_SETTINGS_FIELDS) {
    if (JSON.stringify(local[field]) !== JSON.stringify(baseline[field])) changed[field] = local[field];
  }
  return changed as Partial<SyncableSettings>;
}
