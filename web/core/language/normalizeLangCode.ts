// The one rule for language tags used by every learning record, cache and
// setting: lower case, Chinese kept as a script/region pair, everything else
// reduced to its primary subtag.

/** The sentinel for "detect the language" (translation source, book language). */
export const AUTO_LANG = 'auto';

const LEGACY_PRIMARY: Readonly<Record<string, string>> = {
  iw: 'he',
  in: 'id',
  ji: 'yi',
  jw: 'jv',
  mo: 'ro',
};

const TRADITIONAL_CHINESE_MARKERS = ['hant', 'tw', 'hk', 'mo'];

export function normalizeLangCode(tag: string | null | undefined): string {
  if (typeof tag !== 'string' || tag === '') return '';
  const lowered = tag.toLowerCase().replace(/_/g, '-').trim();
  if (lowered === '') return '';
  if (lowered === AUTO_LANG) return AUTO_LANG;
  const [primary = '', ...restParts] = lowered.split('-');
  if (primary === 'zh') {
    const rest = restParts.join('-');
    return TRADITIONAL_CHINESE_MARKERS.some((marker) => rest.includes(marker)) ? 'zh-TW' : 'zh-CN';
  }
  // An own-property check: tags such as "constructor" or "__proto__" would
  // otherwise return members of Object.prototype instead of a string.
  return Object.hasOwn(LEGACY_PRIMARY, primary) ? (LEGACY_PRIMARY[primary] as string) : primary;
}

/** The primary subtag of the normalised code: "zh" for both Chinese codes, "" for none. */
export function baseLanguage(tag: string | null | undefined): string {
  const code = normalizeLangCode(tag);
  const dash = code.indexOf('-');
  return dash === -1 ? code : code.slice(0, dash);
}

/** The language a text is analysed under: the normalised code, English when there is none. */
export function engineLanguage(tag: string | null | undefined): string {
  const code = normalizeLangCode(tag);
  return code === '' || code === AUTO_LANG ? 'en' : code;
}
