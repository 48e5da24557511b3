// @vitest-environment happy-dom
import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SETTINGS_BASE } from '../../../core/settings';
import { createSystemSettingsStore, type SystemSettingsStore } from '../stores/systemSettingsStore';
import { copyFieldDefault, useSyncedSetting } from './useSyncedSetting';

function LocaleField({ store, ready }: { store: SystemSettingsStore; ready: () => Promise<void> }) {
  const [locale, setLocale] = useSyncedSetting('locale', { store, ready });
  return (
    <div>
      <span data-testid="value">{locale || '(system)'}</span>
      <button type="button" onClick={() => void setLocale('it')}>
        italian
      </button>
      <button type="button" onClick={() => void setLocale('es')}>
        spanish
      </button>
    </div>
  );
}

function setup(readyGate: Promise<void> = Promise.resolve()) {
  const store = createSystemSettingsStore({ indexedDB: new IDBFactory() });
  const ready = () => readyGate;
  render(<LocaleField store={store} ready={ready} />);
  return store;
}

const shown = () => screen.getByTestId('value').textContent;

describe('useSyncedSetting', () => {
  afterEach(cleanup);

  it('starts from the default and adopts the stored value', async () => {
    const store = createSystemSettingsStore({ indexedDB: new IDBFactory() });
    await store.update({ locale: 'de' });
    render(<LocaleField store={store} ready={() => Promise.resolve()} />);
    expect(shown()).toBe('(system)');
    await waitFor(() => expect(shown()).toBe('de'));
  });

  it('writes the value set by the component, and keeps it over a load that finishes later', async () => {
    let open: () => void = () => undefined;
    const store = setup(new Promise<void>((resolve) => (open = resolve)));
    await store.update({ locale: 'fr' });
    await act(async () => screen.getByText('italian').click());
    await act(async () => open());
    expect(shown()).toBe('it');
    expect((await store.load()).locale).toBe('it');
  });

  it('never puts back an earlier choice when its write lands after a later one was made', async () => {
    const store = setup();
    await waitFor(() => expect(shown()).toBe('(system)'));
    const seen: string[] = [];
    const observer = new MutationObserver(() => seen.push(shown() ?? ''));
    observer.observe(screen.getByTestId('value'), { childList: true, characterData: true, subtree: true });
    await act(async () => {
      screen.getByText('italian').click();
      screen.getByText('spanish').click();
    });
    // The writes land in order, so by now the first one has been announced too.
    await waitFor(async () => expect((await store.load()).locale).toBe('es'));
    observer.disconnect();
    expect(seen.slice(seen.indexOf('es'))).not.toContain('it');
    expect(shown()).toBe('es');
  });

  it('keeps the value set by the component for this session when the write fails', async () => {
    const store = setup();
    await waitFor(() => expect(shown()).toBe('(system)'));
    vi.spyOn(store, 'update').mockRejectedValue(new Error('disk full'));
    await act(async () => screen.getByText('italian').click());
    expect(store.update).toHaveBeenCalledWith({ locale: 'it' });
    expect(shown()).toBe('it');
  });

  it('adopts a value written elsewhere in the page, such as settings applied by a sync run', async () => {
    const store = setup();
    await waitFor(() => expect(shown()).toBe('(system)'));
    await act(async () => {
      await store.update({ locale: 'pl' });
    });
    expect(shown()).toBe('pl');
  });

  it('hands out copies of list and record defaults', () => {
    const cardTypes = copyFieldDefault('srsCardTypes');
    const rsvp = copyFieldDefault('rsvp');
    cardTypes.pop();
    rsvp.defaultWpm = 900;
    expect(SETTINGS_BASE.srsCardTypes).toHaveLength(4);
    expect(SETTINGS_BASE.rsvp.defaultWpm).toBe(300);
  });
});
