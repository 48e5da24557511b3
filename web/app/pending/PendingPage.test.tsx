// @vitest-environment happy-dom
import { cleanup, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import type { PendingRoutePath } from '../../core/routes/routes';
import { ModuleSettingsProvider } from '../../features/modules';
import { I18nProvider } from '../../i18n';
import { PendingPage } from './PendingPage';

afterEach(cleanup);

function renderPending(path: PendingRoutePath) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <I18nProvider preference={{ load: async () => 'en', save: async () => undefined }} documentElement={null}>
        <ModuleSettingsProvider>
          <PendingPage path={path} />
        </ModuleSettingsProvider>
      </I18nProvider>
    </MemoryRouter>,
  );
}

describe('PendingPage', () => {
  it.each<[PendingRoutePath, string, string[], boolean]>([
    // path, title, tabs of its row, whether it leads back to the settings
    ['/podcasts', 'Podcasts', ['Audiobooks', 'Podcasts', 'Radio'], false],
    ['/chat', 'Chat', ['Clubs', 'Chat'], false],
    ['/settings/sync', 'Sync categories', [], true],
    ['/login', 'Sign in', [], false],
  ])('draws %s from the route table', (path, title, tabs, back) => {
    renderPending(path);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(title);
    expect(screen.getByText('Not available yet')).toBeTruthy();
    // The tab row is drawn twice, for narrow and for wide windows.
    const rows = screen
      .queryAllByRole('navigation')
      .filter((nav) => nav.getAttribute('aria-label') !== 'Main navigation');
    for (const row of rows) {
      expect(
        within(row)
          .getAllByRole('link')
          .map((link) => link.textContent),
      ).toEqual(tabs);
      expect(within(row).getByRole('link', { current: 'page' }).textContent).toBe(title);
    }
    expect(rows.length).toBe(tabs.length ? 2 : 0);
    expect(screen.queryByRole('button', { name: 'Back' }) !== null).toBe(back);
  });
});
