// Facts about where the interface runs. The platform is fixed when the
// interface is built; the operating system is read from the user agent.
import { BUILD_SETTINGS, type AppPlatform } from './buildSettings';

export type { AppPlatform };

export type OsKind = 'ipados' | 'ios' | 'android' | 'macos' | 'windows' | 'linux' | 'unknown';

export const APP_PLATFORM: AppPlatform = BUILD_SETTINGS.platform;

// In the desktop build this is always true; the plain-browser build used by
// the browser tests has no host to talk to.
export const isDesktopHost: boolean = APP_PLATFORM === 'desktop-host';

// Order matters: iPads and iPhones also claim "Mac OS X", and Android user
// agents also contain "Linux".
const OS_MARKERS: ReadonlyArray<readonly [readonly string[], OsKind]> = [
  [['iPad'], 'ipados'],
  [['iPhone', 'iPod'], 'ios'],
  [['Android'], 'android'],
  [['Macintosh', 'Mac OS X'], 'macos'],
  [['Windows'], 'windows'],
  [['Linux'], 'linux'],
];

export function detectOs(userAgent: string | null | undefined): OsKind {
  const ua = typeof userAgent === 'string' ? userAgent : '';
  for (const [markers, os] of OS_MARKERS) {
    if (markers.some((marker) => ua.includes(marker))) return os;
  }
  return 'unknown';
}

// The web service origin without a trailing slash; empty when the build did
// not configure one.
export function normalizeApiBase(value: unknown): string {
  if (typeof value !== 'string' || value.trim() === '') return '';
  try {
    const url = new URL(value.trim());
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return '';
    return url.origin;
  } catch {
    return '';
  }
}

export const apiBase: string = normalizeApiBase(BUILD_SETTINGS.apiBase);

export function apiUrl(path: string): string {
  return apiBase + (path.startsWith('/') ? path : `/${path}`);
}
