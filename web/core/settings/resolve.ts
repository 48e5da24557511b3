// Device-dependent defaults, and how a partial update is merged into a record.
import type { ModuleSettings } from '../modules/modules';
import { copySettingsBase, type SystemSettings } from './schema';
import type { TranslationHubSettings } from './translationHub';

export const MOBILE_OVERRIDES: Readonly<Partial<SystemSettings>> = {
  openBookInNewWindow: false,
  autoCheckUpdates: false,
};
export const EINK_OVERRIDES: Readonly<Partial<SystemSettings>> = { screenWakeLock: false };
export const CJK_OVERRIDES: Readonly<Partial<SystemSettings>> = {};

export type DeviceKind = 'mobile' | 'eink' | 'desktop';

export interface DeviceDefaultsOptions {
  device?: DeviceKind;
  /** The system language is Chinese, Japanese or Korean. */
  cjk?: boolean;
  deviceValues?: Partial<SystemSettings>;
  fileValues?: Partial<SystemSettings>;
}

// Shallow, except that the module settings are merged one level deep.
function mergeDefaults(record: SystemSettings, values: Readonly<Partial<SystemSettings>>): SystemSettings {
  const merged = { ...record, ...values };
  if (values.modules) merged.modules = { ...record.modules, ...values.modules };
  return merged;
}

/** The defaults for this device: the base, then the device's overrides, then given values. */
export function resolveSystemSettings(options: DeviceDefaultsOptions = {}): SystemSettings {
  let record = copySettingsBase();
  if (options.device === 'mobile') record = mergeDefaults(record, MOBILE_OVERRIDES);
  if (options.device === 'eink') record = mergeDefaults(record, EINK_OVERRIDES);
  if (options.cjk) record = mergeDefaults(record, CJK_OVERRIDES);
  if (options.deviceValues) record = mergeDefaults(record, options.deviceValues);
  if (options.fileValues) record = mergeDefaults(record, options.fileValues);
  return record;
}

/**
 * A partial update. A field replaces the stored field whole, except the module
 * and translation settings, whose fields are merged into the stored ones.
 */
export type SettingsPatch = Partial<Omit<SystemSettings, 'modules' | 'translationHub'>> & {
  modules?: Partial<ModuleSettings>;
  translationHub?: Partial<TranslationHubSettings>;
};

export function mergeSettingsPatch(record: SystemSettings, patch: SettingsPatch): SystemSettings {
  const { modules, translationHub, ...whole } = patch;
  const merged: SystemSettings = { ...record, ...whole };
  if (modules) merged.modules = { ...record.modules, ...modules };
  if (translationHub) merged.translationHub = { ...record.translationHub, ...translationHub };
  return merged;
}
