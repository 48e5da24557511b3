// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { act, cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import type { ModuleSettings } from '../../../core/modules/modules';
import { ThemeProvider } from '../../../features/frame';
import { ModuleSettingsProvider, type ModuleSettingsPersistence } from '../../../features/modules';
import { I18nProvider } from '../../../i18n';
import { GeneralSettingsPage } from './GeneralSettingsPage';

afterEach(cleanup);

function storedSwitches(settings: ModuleSettings, loaded: Promise<ModuleSettings>): ModuleSettingsPersistence {
  return {
    load: () => loaded,
    update: async () => settings,
    legacyImported: async () => true,
    markLegacyImported: async () => undefined,
  };
}

// Renders the page once the stored switches have been read.
async function renderWithProfile(workspaceProfile: string) {
  const settings: ModuleSettings = { workspaceProfile, enabledModules: ['reading'] };
  const loaded = Promise.resolve(settings);
  render(
    <MemoryRouter>
      <I18nProvider preference={{ load: async () => 'en', save: async () => undefined }} documentElement={null}>
        <ThemeProvider>
          <ModuleSettingsProvider persistence={storedSwitches(settings, loaded)}>
            <GeneralSettingsPage />
          </ModuleSettingsProvider>
        </ThemeProvider>
      </I18nProvider>
    </MemoryRouter>,
  );
  await act(() => loaded);
}

describe('GeneralSettingsPage', () => {
  it.each([
    ['a known profile', 'student', 'Student'],
    ['a profile written by a newer version', 'night-owl', 'Custom'],
    ['a profile named like an Object member', 'constructor', 'Custom'],
  ])('names the workspace of %s', async (_case, stored, shown) => {
    await renderWithProfile(stored);
    const row = await screen.findByRole('link', { name: /^Workspace/ });
    expect(row.textContent).toBe(`Workspace${shown}`);
  });
});
