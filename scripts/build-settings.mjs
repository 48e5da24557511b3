// The build settings shared by the web build and the host build. Values come
// from the environment at build time; the defaults suit local development
// and the test suites, which run a stub web service on loopback. They are
// declared in protocol/host-protocol.json, which the host reads too.
import { pathToFileURL } from 'node:url';
import { readProtocol } from '../protocol/generate.mjs';

export const DEFAULT_BUILD_SETTINGS = Object.freeze({ ...readProtocol().buildSettingDefaults });

function origin(value, name) {
  const url = new URL(value);
  if (url.protocol !== 'http:' && url.protocol !== 'https:') {
    throw new Error(`${name} must be an http or https origin: ${value}`);
  }
  return url.origin;
}

export function resolveBuildSettings(env = process.env) {
  const d = DEFAULT_BUILD_SETTINGS;
  const suffix = (env.OVRA_STORAGE_HOST_SUFFIX ?? d.storageHostSuffix).trim().toLowerCase();
  if (!/^\.[a-z0-9.-]+$/.test(suffix)) throw new Error(`OVRA_STORAGE_HOST_SUFFIX must start with a dot: ${suffix}`);
  const platform = env.OVRA_PLATFORM ?? d.platform;
  if (platform !== 'desktop-host' && platform !== 'web') throw new Error(`OVRA_PLATFORM must be desktop-host or web`);
  return {
    apiBase: origin(env.OVRA_API_BASE ?? d.apiBase, 'OVRA_API_BASE'),
    supabaseUrl: origin(env.OVRA_SUPABASE_URL ?? d.supabaseUrl, 'OVRA_SUPABASE_URL'),
    supabaseAnonKey: env.OVRA_SUPABASE_ANON_KEY ?? d.supabaseAnonKey,
    storageHostSuffix: suffix,
    abuseEmail: env.OVRA_ABUSE_EMAIL ?? d.abuseEmail,
    platform,
  };
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  process.stdout.write(`${JSON.stringify(resolveBuildSettings(), null, 2)}\n`);
}
