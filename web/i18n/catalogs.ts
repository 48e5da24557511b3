// The message catalogues: English and Simplified Chinese ship with the first
// load, every other language is fetched the first time it is needed.
import en from './catalogues/en.json';
import zh from './catalogues/zh.json';
import type { Locale } from './locales';
import type { Catalog } from './translate';

export type EagerLocale = 'en' | 'zh';
export type LazyLocale = Exclude<Locale, EagerLocale>;

export const EAGER_CATALOG: Readonly<Record<EagerLocale, Catalog>> = { en, zh };

type CatalogModule = { default: Catalog };

// A static map, so the bundler sees every catalogue and splits each into its
// own chunk.
const CATALOG_LOADERS: Readonly<Record<LazyLocale, () => Promise<CatalogModule>>> = {
  'zh-Hant': () => import('./catalogues/zh-Hant.json'),
  ja: () => import('./catalogues/ja.json'),
  ko: () => import('./catalogues/ko.json'),
  ar: () => import('./catalogues/ar.json'),
  de: () => import('./catalogues/de.json'),
  fr: () => import('./catalogues/fr.json'),
  es: () => import('./catalogues/es.json'),
  pt: () => import('./catalogues/pt.json'),
  it: () => import('./catalogues/it.json'),
  ru: () => import('./catalogues/ru.json'),
  hi: () => import('./catalogues/hi.json'),
  th: () => import('./catalogues/th.json'),
  vi: () => import('./catalogues/vi.json'),
  id: () => import('./catalogues/id.json'),
  ms: () => import('./catalogues/ms.json'),
  nl: () => import('./catalogues/nl.json'),
  pl: () => import('./catalogues/pl.json'),
  sv: () => import('./catalogues/sv.json'),
  da: () => import('./catalogues/da.json'),
  fi: () => import('./catalogues/fi.json'),
  nb: () => import('./catalogues/nb.json'),
  el: () => import('./catalogues/el.json'),
  he: () => import('./catalogues/he.json'),
  hu: () => import('./catalogues/hu.json'),
  cs: () => import('./catalogues/cs.json'),
  ro: () => import('./catalogues/ro.json'),
  sk: () => import('./catalogues/sk.json'),
  uk: () => import('./catalogues/uk.json'),
  hr: () => import('./catalogues/hr.json'),
  ca: () => import('./catalogues/ca.json'),
  tr: () => import('./catalogues/tr.json'),
};

/** The messages of a lazily loaded language; nothing for en, zh and unknown codes. */
export async function loadCatalog(code: string): Promise<Catalog | undefined> {
  if (!isLazyLocale(code)) return undefined;
  const module = await CATALOG_LOADERS[code]();
  return module.default;
}

function isLazyLocale(code: string): code is LazyLocale {
  return Object.hasOwn(CATALOG_LOADERS, code);
}
