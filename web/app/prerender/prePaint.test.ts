// @vitest-environment happy-dom
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { APPLOCK_STORAGE_KEY } from '../../features/applock/stores/pinStore';
import { readThemeMode } from '../../features/frame/stores/themeStore';

// The script that runs before the first paint, as the page loads it.
// Tests run from the repository root; under happy-dom import.meta.url is not a file URL.
const script = readFileSync(resolve('web/public/pre-paint.js'), 'utf8');

function runPrePaint(stored: Record<string, string>): HTMLElement {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  const root = document.documentElement;
  root.removeAttribute('data-theme');
  root.removeAttribute('data-ovra-locked');
  new Function(script)();
  return root;
}

afterEach(() => localStorage.clear());

describe('pre-paint script', () => {
  it.each([
    ['dark', 'dark'],
    ['light', 'light'],
    // happy-dom reports no dark preference, so "system" is light.
    ['system', 'light'],
  ])('applies the stored theme %s as %s, like the theme store', (mode, theme) => {
    const root = runPrePaint({ 'ovra.theme': mode });
    expect(root.getAttribute('data-theme')).toBe(theme);
    expect(readThemeMode(localStorage)).toBe(mode);
  });

  it('marks the document locked when a PIN record is stored under the lock key', () => {
    expect(runPrePaint({ [APPLOCK_STORAGE_KEY]: '{"v":1}' }).hasAttribute('data-ovra-locked')).toBe(true);
    expect(runPrePaint({}).hasAttribute('data-ovra-locked')).toBe(false);
  });
});
