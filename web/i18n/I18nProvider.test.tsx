// @vitest-environment happy-dom
import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider, useI18n, type LocalePreference } from './I18nProvider';

function Probe() {
  const { locale, setLocale, t } = useI18n();
  return (
    <div>
      <span data-testid="locale">{locale}</span>
      <span data-testid="text">{t('common.cancel')}</span>
      <span data-testid="count">{t('library.count', { n: 3 })}</span>
      <button type="button" onClick={() => void setLocale('ar-EG')}>
        arabic
      </button>
    </div>
  );
}

function preference(stored: Promise<string>): LocalePreference & { save: ReturnType<typeof vi.fn> } {
  return { load: () => stored, save: vi.fn(async () => undefined) };
}

function renderProbe(pref: LocalePreference, systemLanguage: string | undefined) {
  const root = document.createElement('html');
  render(
    <I18nProvider preference={pref} systemLanguage={() => systemLanguage} documentElement={root}>
      <Probe />
    </I18nProvider>,
  );
  return root;
}

describe('I18nProvider', () => {
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it.each([
    // stored choice, system language, expected language, expected text
    ['', 'zh-TW', 'zh-Hant', '取消'],
    ['', 'zh-SG', 'zh', '取消'],
    ['', 'pt-BR', 'pt', 'Cancelar'],
    ['', 'xx', 'en', 'Cancel'],
    ['de', 'ja', 'de', 'Abbrechen'],
  ])('stored %j with system %j starts in %j', async (stored, system, expected, text) => {
    renderProbe(preference(Promise.resolve(stored)), system);
    await waitFor(() => expect(screen.getByTestId('text').textContent).toBe(text));
    expect(screen.getByTestId('locale').textContent).toBe(expected);
  });

  it('stays in English when the settings cannot be read', async () => {
    const failing = preference(Promise.reject(new Error('database gone')));
    renderProbe(failing, 'fr');
    await act(async () => {
      await Promise.resolve();
    });
    expect(screen.getByTestId('locale').textContent).toBe('en');
    expect(screen.getByTestId('count').textContent).toBe('3 books');
  });

  it('switches to a right-to-left language at once and stores the choice', async () => {
    const pref = preference(Promise.resolve(''));
    const root = renderProbe(pref, 'en-US');
    await act(async () => screen.getByText('arabic').click());
    expect(screen.getByTestId('locale').textContent).toBe('ar');
    expect(root.dir).toBe('rtl');
    expect(root.lang).toBe('ar');
    expect(pref.save).toHaveBeenCalledWith('ar');
    await waitFor(() => expect(screen.getByTestId('text').textContent).toBe('إلغاء'));
  });

  it('keeps the chosen language for this session when storing it fails', async () => {
    const pref = preference(Promise.resolve(''));
    pref.save.mockRejectedValue(new Error('disk full'));
    renderProbe(pref, 'en-US');
    await act(async () => screen.getByText('arabic').click());
    expect(pref.save).toHaveBeenCalledWith('ar');
    expect(screen.getByTestId('locale').textContent).toBe('ar');
  });

  it('keeps a choice made before the stored language arrives', async () => {
    let resolveStored: (value: string) => void = () => undefined;
    const pref = preference(new Promise<string>((resolve) => (resolveStored = resolve)));
    renderProbe(pref, 'ja');
    await act(async () => screen.getByText('arabic').click());
    await act(async () => resolveStored('fr'));
    expect(screen.getByTestId('locale').textContent).toBe('ar');
  });

  it('names the provider when used outside it', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => render(<Probe />)).toThrow('useI18n must be used within I18nProvider');
  });
});
