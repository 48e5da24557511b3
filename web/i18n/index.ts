export { EAGER_CATALOG, loadCatalog } from './catalogs';
export type { MessageKey } from './messageKey';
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
