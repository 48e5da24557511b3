// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ModuleSettings } from '../../../core/modules/modules';
import type { ModuleSettingsPersistence } from './moduleSettingsLoad';
import { ModuleSettingsProvider, useModuleSettings } from './ModuleSettingsProvider';

afterEach(() => {
  cleanup();
  localStorage.clear();
});

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

// The settings record's switches, shared by every window that writes them.
function fakePersistence(load: Promise<ModuleSettings>, initial: ModuleSettings) {
  let stored = initial;
  const writes: ModuleSettings[] = [];
  const persistence: ModuleSettingsPersistence = {
    load: () => load,
    update: async (change) => {
      stored = typeof change === 'function' ? change(stored) : { ...stored, ...change };
      writes.push(stored);
      return stored;
    },
    legacyImported: async () => true,
    markLegacyImported: async () => undefined,
  };
  return { persistence, writes, stored: () => stored };
}

function ModulesProbe({ module = 'academic', label }: { module?: string; label?: string }) {
  const { settings, toggleModule } = useModuleSettings();
  return (
    <button type="button" aria-label={label} onClick={() => toggleModule(module, false)}>
      {settings.workspaceProfile}:{settings.enabledModules.join(',')}
    </button>
  );
}

describe('ModuleSettingsProvider', () => {
  it('keeps a change made before the first load finished, applied to the stored switches', async () => {
    const saved: ModuleSettings = { workspaceProfile: 'custom', enabledModules: ['reading', 'study', 'academic'] };
    const load = deferred<ModuleSettings>();
    const { persistence, writes } = fakePersistence(load.promise, saved);
    render(
      <ModuleSettingsProvider persistence={persistence}>
        <ModulesProbe />
      </ModuleSettingsProvider>,
    );
    fireEvent.click(screen.getByRole('button'));
    await act(async () => load.resolve(saved));
    expect(screen.getByRole('button').textContent).toMatch(/:reading,study$/);
    expect(writes).toHaveLength(1);
  });

  it('keeps switches changed in two windows close together', async () => {
    const saved: ModuleSettings = {
      workspaceProfile: 'custom',
      enabledModules: ['reading', 'study', 'academic', 'social'],
    };
    const { persistence, stored } = fakePersistence(Promise.resolve(saved), saved);
    // Two windows, each with the switches it loaded at start.
    for (const [module, label] of [
      ['academic', 'first window'],
      ['social', 'second window'],
    ]) {
      render(
        <ModuleSettingsProvider persistence={persistence}>
          <ModulesProbe module={module} label={label} />
        </ModuleSettingsProvider>,
      );
    }
    await screen.findAllByText(/:reading,study,academic,social$/);
    fireEvent.click(screen.getByRole('button', { name: 'first window' }));
    fireEvent.click(screen.getByRole('button', { name: 'second window' }));
    await vi.waitFor(() => expect(stored().enabledModules).toEqual(['reading', 'study']));
    await screen.findByText(/:reading,study$/, { selector: '[aria-label="second window"]' });
  });

  it('takes the loaded switches when nothing was changed', async () => {
    const saved: ModuleSettings = { workspaceProfile: 'student', enabledModules: ['reading', 'study'] };
    const { persistence } = fakePersistence(Promise.resolve(saved), saved);
    render(
      <ModuleSettingsProvider persistence={persistence}>
        <ModulesProbe />
      </ModuleSettingsProvider>,
    );
    await screen.findByText('student:reading,study');
  });
});

function Use({ hook }: { hook: () => unknown }) {
  hook();
  return null;
}

it('refuses useModuleSettings outside its provider', () => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  expect(() => render(<Use hook={useModuleSettings} />)).toThrow(
    'useModuleSettings must be used within ModuleSettingsProvider',
  );
  vi.restoreAllMocks();
});
