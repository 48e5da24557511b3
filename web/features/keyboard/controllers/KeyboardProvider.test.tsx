// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useEffect, useMemo, type ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ReaderActions } from '../../../core/keyboard/commands';
import { fakeReaderActions } from '../../../core/keyboard/testing/fakeReaderActions';
import { I18nProvider } from '../../../i18n';
import { ModuleSettingsProvider, type ModuleSettingsPersistence } from '../../modules';
import { KeyboardProvider } from './KeyboardProvider';
import { ReaderCommandsProvider, useReaderActions, useRegisterReaderActions } from './ReaderCommandsProvider';

afterEach(() => {
  cleanup();
  localStorage.clear();
});

function Use({ hook }: { hook: () => unknown }) {
  hook();
  return null;
}

it('refuses useReaderActions outside its provider', () => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  expect(() => render(<Use hook={useReaderActions} />)).toThrow(
    'useReaderActions must be used within ReaderCommandsProvider',
  );
  vi.restoreAllMocks();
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
