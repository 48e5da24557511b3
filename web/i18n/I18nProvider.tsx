import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { EAGER_CATALOG, loadCatalog } from './catalogs';
import type { MessageKey } from './messageKey';
import { DEFAULT_LOCALE, isRtlLang, LOCALES, normalizeRequested, resolveLocale, type Locale } from './locales';
import { translate, type Catalog, type MessageParams } from './translate';

/** Where the app keeps the chosen interface language. */
export interface LocalePreference {
  /** The stored choice; the empty string means "follow the system". */
  load(): Promise<string>;
  save(locale: Locale): Promise<void>;
}

export interface I18nValue {
  locale: Locale;
  /** Makes a language current at once and stores the choice. */
  setLocale(tag: string): Promise<void>;
  t(key: MessageKey, params?: MessageParams): string;
}

const I18nContext = createContext<I18nValue | null>(null);

export interface I18nProviderProps {
  children: ReactNode;
  /** Where the app keeps the choice (the settings record's `locale`). */
  preference: LocalePreference;
  /** The system language, used when no choice is stored. */
  systemLanguage?: () => string | undefined;
  /** The element whose `lang` and `dir` follow the language; none in tests that do not care. */
  documentElement?: HTMLElement | null;
}

function browserLanguage(): string | undefined {
  return typeof navigator === 'undefined' ? undefined : navigator.language;
}

export function I18nProvider({
  children,
  preference,
  systemLanguage = browserLanguage,
  documentElement = typeof document === 'undefined' ? null : document.documentElement,
}: I18nProviderProps) {
  const [locale, setCurrent] = useState<Locale>(DEFAULT_LOCALE);
  const [catalogs, setCatalogs] = useState<Readonly<Record<string, Catalog>>>(EAGER_CATALOG);
  const chosenByUser = useRef(false);
  const systemLanguageRef = useRef(systemLanguage);
  systemLanguageRef.current = systemLanguage;

  // The stored choice, or the system language, replaces the start-up English
  // unless the user picked a language first. A failed load leaves English.
  useEffect(() => {
    let cancelled = false;
    preference.load().then(
      (choice) => {
        if (cancelled || chosenByUser.current) return;
        const requested = choice || systemLanguageRef.current() || '';
        setCurrent(resolveLocale(normalizeRequested(requested), LOCALES, DEFAULT_LOCALE));
      },
      () => undefined,
    );
    return () => {
      cancelled = true;
    };
  }, [preference]);

  // A catalogue that fails to load leaves the English texts in place.
  useEffect(() => {
    if (Object.hasOwn(catalogs, locale)) return;
    let cancelled = false;
    loadCatalog(locale).then(
      (messages) => {
        if (cancelled || !messages) return;
        setCatalogs((current) => (Object.hasOwn(current, locale) ? current : { ...current, [locale]: messages }));
      },
      () => undefined,
    );
    return () => {
      cancelled = true;
    };
  }, [catalogs, locale]);

  useEffect(() => {
    if (!documentElement) return;
    documentElement.lang = locale;
    documentElement.dir = isRtlLang(locale) ? 'rtl' : 'ltr';
  }, [documentElement, locale]);

  const setLocale = useCallback(
    async (tag: string) => {
      const next = resolveLocale(tag, LOCALES, DEFAULT_LOCALE);
      chosenByUser.current = true;
      setCurrent(next);
      // Callers do not wait for the save; a failed one leaves the language
      // current for this session.
      await preference.save(next).catch(() => undefined);
    },
    [preference],
  );

  const t = useCallback(
    (key: MessageKey, params?: MessageParams) => translate(catalogs, locale, DEFAULT_LOCALE, key, params),
    [catalogs, locale],
  );

  const value = useMemo<I18nValue>(() => ({ locale, setLocale, t }), [locale, setLocale, t]);
  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}

export function useI18n(): I18nValue {
  const value = useContext(I18nContext);
  if (!value) throw new Error('useI18n must be used within I18nProvider');
  return value;
}
