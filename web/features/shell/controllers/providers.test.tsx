// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useEffect, useMemo, type ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ReaderActions } from '../../../core/keyboard/commands';
import { fakeReaderActions } from '../../../core/keyboard/testing/fakeReaderActions';
import type { ModuleSettings } from '../../../core/modules/modules';
import { I18nProvider } from '../../../i18n';
import { KeyboardProvider } from './KeyboardProvider';
import { ModuleSettingsProvider, useModuleSettings } from './ModuleSettingsProvider';
import type { ModuleSettingsPersistence } from './moduleSettingsLoad';
import { ReaderCommandsProvider, useReaderActions, useRegisterReaderActions } from './ReaderCommandsProvider';
import { ThemeProvider, useTheme } from './ThemeProvider';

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
    const saved: ModuleSettings = { workspaceProfile: 'custom', enabledModules: ['reading', 'study', 'academic', 'social'] };
    const { persistence, stored } = fakePersistence(Promise.resolve(saved), saved);
    // Two windows, each with the switches it loaded at start.
    for (const [module, label] of [['academic', 'first window'], ['social', 'second window']]) {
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

describe('hooks outside their providers', () => {
  function Use({ hook }: { hook: () => unknown }) {
    hook();
    return null;
  }
  it.each<[string, () => unknown, string]>([
    ['useModuleSettings', useModuleSettings, 'useModuleSettings must be used within ModuleSettingsProvider'],
    ['useTheme', useTheme, 'useTheme must be used within ThemeProvider'],
    ['useReaderActions', useReaderActions, 'useReaderActions must be used within ReaderCommandsProvider'],
  ])('%s', (_name, hook, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => render(<Use hook={hook} />)).toThrow(message);
    vi.restoreAllMocks();
  });
});

function Reader({ actions, enabled = true }: { actions: ReaderActions; enabled?: boolean }) {
  useRegisterReaderActions(actions, enabled);
  return <input aria-label="note" />;
}

function ActionsProbe({ onActions }: { onActions: (a: ReaderActions | undefined) => void }) {
  const actions = useReaderActions();
  useEffect(() => {
    onActions(actions);
  }, [actions, onActions]);
  return null;
}

function Frame({ children, modules }: { children: ReactNode; modules?: ModuleSettingsPersistence }) {
  return (
    <MemoryRouter>
      <I18nProvider preference={{ load: async () => 'en', save: async () => undefined }}>
        <ModuleSettingsProvider persistence={modules}>
          <ReaderCommandsProvider>
            <KeyboardProvider persistence={{ load: async () => ({}), update: async (change) => change({}) }}>
              {children}
            </KeyboardProvider>
          </ReaderCommandsProvider>
        </ModuleSettingsProvider>
      </I18nProvider>
    </MemoryRouter>
  );
}

describe('reader commands and the key handler', () => {
  it('runs the word cursor from the page but never from a text field or during composition', async () => {
    const actions = fakeReaderActions();
    render(
      <Frame>
        <Reader actions={actions} />
      </Frame>,
    );
    await act(async () => undefined);
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'note' }), { key: 'n' });
    fireEvent.keyDown(document.body, { key: 'n', isComposing: true });
    fireEvent.keyDown(document.body, { key: 'Process', keyCode: 229 });
    expect(actions.stepReadingWord).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: 'n' });
    fireEvent.keyDown(document.body, { key: 'p' });
    expect(vi.mocked(actions.stepReadingWord).mock.calls).toEqual([[1], [-1]]);
  });

  it('clears the registration on unmount only while it is still its own', async () => {
    const first = fakeReaderActions();
    const second = fakeReaderActions();
    const seen: (ReaderActions | undefined)[] = [];
    function Two({ showFirst }: { showFirst: boolean }) {
      const record = useMemo(() => (a: ReaderActions | undefined) => seen.push(a), []);
      return (
        <ReaderCommandsProvider>
          <ActionsProbe onActions={record} />
          {showFirst && <Reader actions={first} />}
          <Reader actions={second} />
        </ReaderCommandsProvider>
      );
    }
    const { rerender } = render(<Two showFirst />);
    // The later registration wins; unmounting the earlier one keeps it.
    expect(seen.at(-1)).toBe(second);
    rerender(<Two showFirst={false} />);
    expect(seen.at(-1)).toBe(second);
  });
});
