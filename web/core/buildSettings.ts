// Values fixed when the interface is built (see scripts/build-settings.mjs).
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

const FALLBACK: BuildSettings = {
  apiBase: 'http://127.0.0.1:8787',
  supabaseUrl: 'http://127.0.0.1:54321',
  supabaseAnonKey: '',
  storageHostSuffix: '.r2.cloudflarestorage.com',
  abuseEmail: 'abuse@ovra.app',
  platform: 'web',
};

// Unit tests run without the bundler's definitions and get the fallback.
export const BUILD_SETTINGS: BuildSettings =
  typeof __OVRA_BUILD_SETTINGS__ === 'undefined' ? FALLBACK : __OVRA_BUILD_SETTINGS__;
