// The settings operations of this page, for code that has no store handed to it.
import type { SystemSettings } from '../../../core/settings';
import { getSystemSettingsStore } from '../stores/pageSettingsStore';
import type { DeviceIdentity, SettingsFlag, SettingsUpdate } from '../stores/systemSettingsStore';
import { createScatteredMigration } from './ensureScatteredMigrated';

function webStorage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    // Storage can be disabled; there is then nothing old to import.
    return undefined;
  }
}

let pageMigration: (() => Promise<void>) | undefined;

/** The one-time import of legacy Web Storage settings; every start-up reader awaits it. */
export function ensureScatteredMigrated(): Promise<void> {
  pageMigration ??= createScatteredMigration(getSystemSettingsStore(), webStorage());
  return pageMigration();
}

/** The settings record, after the legacy import. */
export async function loadSystemSettings(): Promise<SystemSettings> {
  await ensureScatteredMigrated();
  return getSystemSettingsStore().load();
}

/** Writes a partial update (or one computed from the current record) and returns the merged record. */
export function updateSystemSettings(patch: SettingsUpdate): Promise<SystemSettings> {
  return getSystemSettingsStore().update(patch);
}

export function saveSystemSettings(record: SystemSettings): Promise<void> {
  return getSystemSettingsStore().save(record);
}

export function getSettingsFlag(name: SettingsFlag): Promise<boolean> {
  return getSystemSettingsStore().getFlag(name);
}

export function setSettingsFlag(name: SettingsFlag): Promise<void> {
  return getSystemSettingsStore().setFlag(name);
}

export function getDeviceIdentity(): Promise<DeviceIdentity> {
  return getSystemSettingsStore().deviceIdentity();
}
