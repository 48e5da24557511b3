// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider, type LocalePreference } from '../../../i18n';
import { APPLOCK_STORAGE_KEY } from '../stores/pinStore';
import { AppLock } from './AppLock';

const english: LocalePreference = { load: async () => 'en', save: async () => undefined };

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  localStorage.clear();
});

function renderLocked() {
  localStorage.setItem(
    APPLOCK_STORAGE_KEY,
    JSON.stringify({ saltB64: btoa('0123456789abcdef'), hashHex: 'ab'.repeat(32), iterations: 100000 }),
  );
  render(
    <I18nProvider preference={english} documentElement={null}>
      <AppLock>
        <p>library</p>
      </AppLock>
    </I18nProvider>,
  );
}

const enter = (pin: string) => {
  for (const digit of pin) fireEvent.click(screen.getByRole('button', { name: digit }));
};

describe('AppLock', () => {
  it('shows the lock in its first render, before any content', () => {
    renderLocked();
    expect(screen.getByRole('heading', { name: 'Ovra is locked' })).toBeTruthy();
    expect(screen.queryByText('library')).toBeNull();
  });

  it('says the PIN could not be checked, not that it was wrong, when the check cannot run', async () => {
    vi.spyOn(crypto.subtle, 'importKey').mockRejectedValue(new Error('no Web Crypto here'));
    renderLocked();
    enter('1234');
    expect(await screen.findByText('The PIN could not be checked or saved on this device. Try again.')).toBeTruthy();
    expect(screen.queryByText('library')).toBeNull();
  });
});
