// Rendering a library screen in a test with its own databases.
import { render } from '@testing-library/react';
import { IDBFactory } from 'fake-indexeddb';
import type { ReactElement } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { DEFAULT_MODULE_SETTINGS } from '../../../core/modules/modules';
import { ThemeProvider } from '../../frame';
import { ModuleSettingsProvider, type ModuleSettingsPersistence } from '../../modules';
import { createSystemSettingsStore } from '../../settings';
import { I18nProvider } from '../../../i18n';
import type { LibraryScreenDeps } from '../controllers/libraryScreenDeps';
import { createLibrarySearchStore } from '../search/searchStore';
import { createWebLibraryStore } from '../stores/libraryStore';
import { createUserListsStore } from '../stores/userListsStore';

/** Fresh, empty stores of every kind the screens use. */
export function testDeps(overrides: Partial<LibraryScreenDeps> = {}): LibraryScreenDeps {
  const factory = new IDBFactory();
  const storage = new Map<string, string>();
  const webStorage = {
    getItem: (key: string) => storage.get(key) ?? null,
    setItem: (key: string, value: string) => void storage.set(key, value),
    removeItem: (key: string) => void storage.delete(key),
  } as Storage;
  return {
    store: createWebLibraryStore({ indexedDB: factory, storage: { persist: async () => true } }),
    lists: createUserListsStore({ storage: () => webStorage }),
    searchStore: createLibrarySearchStore({ indexedDB: factory }),
    settings: createSystemSettingsStore({ indexedDB: factory }),
    ...overrides,
  };
}

const MODULES: ModuleSettingsPersistence = {
  load: async () => DEFAULT_MODULE_SETTINGS,
  update: async () => DEFAULT_MODULE_SETTINGS,
  legacyImported: async () => true,
  markLegacyImported: async () => undefined,
};

function Location() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname + location.search}</output>;
}

/** Renders `screen` at `path` inside the app's providers, with the current address shown. */
export function renderScreen(screen: ReactElement, path = '/') {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <I18nProvider preference={{ load: async () => 'en', save: async () => undefined }} documentElement={null}>
        <ThemeProvider>
          <ModuleSettingsProvider persistence={MODULES}>
            <Routes>
              <Route path="*" element={screen} />
            </Routes>
            <Location />
          </ModuleSettingsProvider>
        </ThemeProvider>
      </I18nProvider>
    </MemoryRouter>,
  );
}

/** The text a reader hears: without the parts hidden from assistive technology. */
export function visibleText(element: Element): string {
  const copy = element.cloneNode(true) as Element;
  for (const hidden of copy.querySelectorAll('[aria-hidden="true"]')) hidden.remove();
  return copy.textContent ?? '';
}
