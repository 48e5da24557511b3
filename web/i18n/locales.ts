// The interface languages, how a requested tag is matched to one of them, and
// which of them are written right to left.

export const LOCALES = [
  'en',
  'zh',
  'zh-Hant',
  'ja',
  'ko',
  'ar',
  'de',
  'fr',
  'es',
  'pt',
  'it',
  'ru',
  'hi',
  'th',
  'vi',
  'id',
  'ms',
  'nl',
  'pl',
  'sv',
  'da',
  'fi',
  'nb',
  'el',
  'he',
  'hu',
  'cs',
  'ro',
  'sk',
  'uk',
  'hr',
  'ca',
  'tr',
] as const;

export type Locale = (typeof LOCALES)[number];

export const DEFAULT_LOCALE: Locale = 'en';

/** Each language named in itself, as the language picker lists it. */
export const LOCALE_LABELS: Readonly<Record<Locale, string>> = {
  en: 'English',
  zh: '简体中文',
  'zh-Hant': '繁體中文',
  ja: '日本語',
  ko: '한국어',
  ar: 'العربية',
  de: 'Deutsch',
  fr: 'Français',
  es: 'Español',
  pt: 'Português',
  it: 'Italiano',
  ru: 'Русский',
  hi: 'हिन्दी',
  th: 'ไทย',
  vi: 'Tiếng Việt',
  id: 'Bahasa Indonesia',
  ms: 'Bahasa Melayu',
  nl: 'Nederlands',
  pl: 'Polski',
  sv: 'Svenska',
  da: 'Dansk',
  fi: 'Suomi',
  nb: 'Norsk bokmål',
  el: 'Ελληνικά',
  he: 'עברית',
  hu: 'Magyar',
  cs: 'Čeština',
  ro: 'Română',
  sk: 'Slovenčina',
  uk: 'Українська',
  hr: 'Hrvatski',
  ca: 'Català',
  tr: 'Türkçe',
};

export function isLocale(value: unknown): value is Locale {
  return typeof value === 'string' && (LOCALES as readonly string[]).includes(value);
}

function primarySubtag(tag: string): string {
  const dash = tag.indexOf('-');
  return (dash < 0 ? tag : tag.slice(0, dash)).toLowerCase();
}

/**
 * Picks the supported code for a requested tag: an exact match ignoring case,
 * else the first supported code with the same primary subtag, else the fallback.
 */
export function resolveLocale<T extends string>(
  requested: string | null | undefined,
  supported: readonly T[],
  fallback: T,
): T {
  if (!requested) return fallback;
  const lowered = requested.toLowerCase();
  const exact = supported.find((code) => code.toLowerCase() === lowered);
  if (exact) return exact;
  const primary = primarySubtag(requested);
  return supported.find((code) => primarySubtag(code) === primary) ?? fallback;
}

const TRADITIONAL_CHINESE_TAGS = new Set(['zh-hant', 'zh-tw', 'zh-hk', 'zh-mo']);

/** Lower-cases a tag and maps the Traditional Chinese forms to "zh-Hant". */
export function normalizeRequested(tag: string): string {
  const lowered = tag.toLowerCase();
  if (TRADITIONAL_CHINESE_TAGS.has(lowered) || lowered.startsWith('zh-hant-')) return 'zh-Hant';
  return lowered;
}

const RTL_PRIMARY = new Set(['ar', 'he', 'fa', 'ur', 'ps']);

export function isRtlLang(tag: string): boolean {
  return RTL_PRIMARY.has(primarySubtag(tag));
}
