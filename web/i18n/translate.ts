// Message formatting: catalogue lookup with English fallback, `{name}`
// placeholders and a small plural syntax:
//   {n, plural, =0 {none} one {# book} other {# books}}

export type Catalog = Readonly<Record<string, string>>;
export type Catalogs = Readonly<Partial<Record<string, Catalog>>>;
export type MessageParams = Readonly<Record<string, string | number>>;

const PLURAL_SELECTOR = String.raw`(?:=-?\d+(?:\.\d+)?|zero|one|two|few|many|other)`;
const PLURAL_BLOCK = new RegExp(String.raw`\{(\w+),\s*plural,\s*((?:${PLURAL_SELECTOR}\s*\{[^{}]*\}\s*)+)\}`, 'g');
const PLURAL_CASE = new RegExp(String.raw`(${PLURAL_SELECTOR})\s*\{([^{}]*)\}`, 'g');
const PLACEHOLDER = /\{(\w+)\}/g;

const pluralRulesCache = new Map<string, Intl.PluralRules | null>();

function pluralCategory(locale: string, value: number): string {
  let rules = pluralRulesCache.get(locale);
  if (rules === undefined) {
    try {
      rules = new Intl.PluralRules(locale);
    } catch {
      // An unknown tag or a platform without plural data: "other" for all.
      rules = null;
    }
    pluralRulesCache.set(locale, rules);
  }
  return rules ? rules.select(value) : 'other';
}

function selectPluralCase(cases: string, value: number, locale: string): string {
  const byName = new Map<string, string>();
  for (const match of cases.matchAll(PLURAL_CASE)) {
    const [, selector = '', body = ''] = match;
    if (!byName.has(selector)) byName.set(selector, body);
  }
  for (const [selector, body] of byName) {
    if (selector.startsWith('=') && Number(selector.slice(1)) === value) return body;
  }
  return byName.get(pluralCategory(locale, value)) ?? byName.get('other') ?? '';
}

/** Fills plural blocks, then placeholders; `locale` picks the plural rules. */
export function formatMessage(text: string, params: MessageParams | undefined, locale: string): string {
  if (!params) return text;
  const withPlurals = text.replace(PLURAL_BLOCK, (block, name: string, cases: string) => {
    if (!Object.hasOwn(params, name)) return block;
    const value = Number(params[name]);
    if (!Number.isFinite(value)) return block;
    return selectPluralCase(cases, value, locale).replace(/#/g, String(value));
  });
  return withPlurals.replace(PLACEHOLDER, (placeholder, name: string) =>
    Object.hasOwn(params, name) ? String(params[name]) : placeholder,
  );
}

function lookup(catalog: Catalog | undefined, key: string): string | undefined {
  if (!catalog || !Object.hasOwn(catalog, key)) return undefined;
  const text = catalog[key];
  return typeof text === 'string' ? text : undefined;
}

/**
 * Looks a key up in the locale's catalogue, then in the fallback's; the key
 * itself is the text when neither has it. A text taken from the fallback is
 * formatted with the fallback language's plural rules, since it is written
 * in that language.
 */
export function translate(
  catalogs: Catalogs,
  locale: string,
  fallbackLocale: string,
  key: string,
  params?: MessageParams,
): string {
  const own = lookup(catalogs[locale], key);
  if (own !== undefined) return formatMessage(own, params, locale);
  const fallback = lookup(catalogs[fallbackLocale], key);
  return fallback === undefined ? key : formatMessage(fallback, params, fallbackLocale);
}
