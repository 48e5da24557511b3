// @vitest-environment happy-dom
import { cleanup, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { useTheme } from './ThemeProvider';

afterEach(cleanup);

function Use({ hook }: { hook: () => unknown }) {
  hook();
  return null;
}

it('refuses useTheme outside its provider', () => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  expect(() => render(<Use hook={useTheme} />)).toThrow('useTheme must be used within ThemeProvider');
  vi.restoreAllMocks();
});
