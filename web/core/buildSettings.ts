// Values fixed when the interface is built (see scripts/build-settings.mjs).
import { BUILD_SETTING_DEFAULTS } from './hostProtocol.generated';

export type AppPlatform = 'desktop-host' | 'web';

export interface BuildSettings {
  apiBase: string;
  supabaseUrl: string;
  supabaseAnonKey: string;
  storageHostSuffix: string;
  abuseEmail: string;
  platform: AppPlatform;
}

declare const __OVRA_BUILD_SETTINGS__: BuildSettings | undefined;

// Unit tests run without the bundler's definitions and get the fallback: the
// build defaults, as a plain browser page.
const FALLBACK: BuildSettings = { ...BUILD_SETTING_DEFAULTS, platform: 'web' };

export const BUILD_SETTINGS: BuildSettings =
  typeof __OVRA_BUILD_SETTINGS__ === 'undefined' ? FALLBACK : __OVRA_BUILD_SETTINGS__;
