// The one settings store of this page, with the device facts the defaults
// depend on read from the browser.
import type { DeviceDefaultsOptions } from '../../../core/settings';
import { createSystemSettingsStore, type SystemSettingsStore } from './systemSettingsStore';

/** A coarse primary pointer counts as a mobile device; a CJK browser language sets `cjk`. */
export function detectDevice(): DeviceDefaultsOptions {
  const coarse = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
  const language = typeof navigator === 'undefined' ? '' : (navigator.language ?? '');
  return { device: coarse ? 'mobile' : 'desktop', cjk: /^(zh|ja|ko)/i.test(language) };
}

let pageStore: SystemSettingsStore | undefined;

export function getSystemSettingsStore(): SystemSettingsStore {
  pageStore ??= createSystemSettingsStore({ indexedDB: globalThis.indexedDB, device: detectDevice });
  return pageStore;
}
