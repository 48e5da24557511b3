export { EAGER_CATALOG, loadCatalog, type MessageKey } from './catalogs';
export { I18nProvider, useI18n, type I18nValue, type LocalePreference } from './I18nProvider';
export {
  DEFAULT_LOCALE,
  isLocale,
  isRtlLang,
  LOCALE_LABELS,
  LOCALES,
  normalizeRequested,
  resolveLocale,
  type Locale,
} from './locales';
export { formatMessage, translate, type Catalog, type MessageParams } from './translate';
