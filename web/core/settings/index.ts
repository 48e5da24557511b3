export * from './contentTransform';
export * from './learningLanguages';
export * from './libraryView';
export {
  coerceAnnotationQuickAction,
  coerceCustomShortcutMap,
  coerceSyncCategories,
  migrateSystemSettings,
  SETTINGS_LOAD_RULES,
  type LoadContext,
} from './migrate';
export * from './readingStats';
export * from './resolve';
export * from './rsvp';
export * from './schema';
export * from './srs';
export { changedSyncableFields, coerceSyncableSettings, SYNCABLE_SETTINGS_FIELDS, syncableSettings } from './sync';
export * from './translationHub';
export * from './tts';
export { isPlainObject, MAX_MAP_ENTRIES, toFiniteNumber } from './values';
export { collectLegacySettings, LEGACY_SETTINGS_KEYS } from './legacy';
