// The settings feature: the store of the system settings record and the ways
// components read and write it.
export { settingsLocalePreference } from './controllers/localePreference';
export {
  ensureScatteredMigrated,
  getDeviceIdentity,
  getSettingsFlag,
  loadSystemSettings,
  saveSystemSettings,
  setSettingsFlag,
  updateSystemSettings,
} from './controllers/pageSettings';
export { createScatteredMigration, type LegacyStorage } from './controllers/ensureScatteredMigrated';
export {
  copyFieldDefault,
  useSyncedSetting,
  type SyncedSetting,
  type SyncedSettingOptions,
} from './controllers/useSyncedSetting';
export { detectDevice, getSystemSettingsStore } from './stores/pageSettingsStore';
export {
  SETTINGS_DB_NAME,
  SETTINGS_DB_VERSION,
  SettingsDatabaseError,
  UPGRADE_BLOCKED_MESSAGE,
} from './stores/settingsDatabase';
export {
  createSystemSettingsStore,
  type DeviceIdentity,
  type SettingsFlag,
  type SettingsListener,
  type SettingsUpdate,
  type SystemSettingsStore,
  type SystemSettingsStoreOptions,
} from './stores/systemSettingsStore';
