// The colour mode, kept in Web Storage so the pre-paint script can read it
// (web/public/pre-paint.js applies the same rule before the first paint).

export type ThemeMode = 'light' | 'dark' | 'system';
export type ResolvedTheme = 'light' | 'dark';

export const THEME_STORAGE_KEY = 'ovra.theme';
export const DARK_SCHEME_QUERY = '(prefers-color-scheme: dark)';

export function normalizeThemeMode(value: unknown): ThemeMode {
  return value === 'light' || value === 'dark' || value === 'system' ? value : 'system';
}

export function resolveTheme(mode: ThemeMode, systemPrefersDark: boolean): ResolvedTheme {
  return mode === 'dark' || (mode !== 'light' && systemPrefersDark) ? 'dark' : 'light';
}

export function readThemeMode(storage: Storage | undefined): ThemeMode {
  try {
    return normalizeThemeMode(storage?.getItem(THEME_STORAGE_KEY));
  } catch {
    return 'system';
  }
}

export function writeThemeMode(storage: Storage | undefined, mode: ThemeMode): void {
  try {
    storage?.setItem(THEME_STORAGE_KEY, mode);
  } catch {
    // Without storage the choice lasts for this page only.
  }
}
