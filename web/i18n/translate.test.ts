import { describe, expect, it } from 'vitest';
import en from './catalogues/en.json';
import { isRtlLang, LOCALES, normalizeRequested, resolveLocale } from './locales';
import { translate, type Catalogs } from './translate';

const catalogs: Catalogs = {
  en: {
    'library.count': en['library.count'],
    'demo.raw': '{n}',
    'demo.greet': 'Hello {name}, you have {n, plural, =0 {no mail} one {# letter} other {# letters}}',
    'demo.onlyEnglish': '{n, plural, one {# item} other {# items}}',
    'demo.noOther': '{n, plural, one {# item}}',
  },
  // Russian has "few" and "many"; the English-only key must not pick them up.
  ru: { 'library.count': '{n, plural, one {# книга} few {# книги} many {# книг} other {# книги}}' },
  ar: { 'demo.zero': '{n, plural, zero {لا شيء} one {واحد} two {اثنان} few {# قليلة} many {# كثيرة} other {# أخرى}}' },
};

describe('translate', () => {
  it.each([
    ['en', 'library.count', { n: 1 }, '1 book'],
    ['en', 'library.count', { n: 0 }, '0 books'],
    ['en', 'library.count', { n: 2.5 }, '2.5 books'],
    ['en', 'library.count', { n: '3' }, '3 books'],
    ['ru', 'library.count', { n: 1 }, '1 книга'],
    ['ru', 'library.count', { n: 3 }, '3 книги'],
    ['ru', 'library.count', { n: 5 }, '5 книг'],
    ['ru', 'library.count', { n: 21 }, '21 книга'],
    ['ar', 'demo.zero', { n: 0 }, 'لا شيء'],
    ['ar', 'demo.zero', { n: 2 }, 'اثنان'],
    ['ar', 'demo.zero', { n: 11 }, '11 كثيرة'],
    // Exact selectors win over the category.
    ['en', 'demo.greet', { name: 'Ana', n: 0 }, 'Hello Ana, you have no mail'],
    ['en', 'demo.greet', { name: 'Ana', n: 1 }, 'Hello Ana, you have 1 letter'],
    // A number that is not finite leaves the block as written.
    [
      'en',
      'demo.greet',
      { name: 'Ana', n: 'many' },
      'Hello Ana, you have {n, plural, =0 {no mail} one {# letter} other {# letters}}',
    ],
    // Missing parameters keep their braces.
    ['en', 'demo.raw', undefined, '{n}'],
    ['en', 'demo.raw', { m: 1 }, '{n}'],
    ['en', 'demo.greet', { n: 2 }, 'Hello {name}, you have 2 letters'],
    // No "other" and no matching category: the empty text.
    ['en', 'demo.noOther', { n: 5 }, ''],
    // Missing in the language: the English text with English rules. French
    // calls 0 "one" and Russian calls 21 "one"; English calls both "other".
    ['fr', 'demo.onlyEnglish', { n: 0 }, '0 items'],
    ['ru', 'demo.onlyEnglish', { n: 21 }, '21 items'],
    ['ru', 'demo.onlyEnglish', { n: 1 }, '1 item'],
    // Missing everywhere: the key itself.
    ['ru', 'demo.absent', { n: 1 }, 'demo.absent'],
    ['en', 'constructor', undefined, 'constructor'],
  ])('%s %s %j → %j', (locale, key, params, expected) => {
    expect(translate(catalogs, locale, 'en', key, params)).toBe(expected);
  });

  it('does not treat "#" or braces in parameter values as syntax', () => {
    const text = translate(catalogs, 'en', 'en', 'demo.greet', { name: '{n} #', n: 4 });
    expect(text).toBe('Hello {n} #, you have 4 letters');
  });
});

describe('language resolution', () => {
  const fromBrowser = (tag: string) => resolveLocale(normalizeRequested(tag), LOCALES, 'en');

  it.each([
    ['zh-TW', 'zh-Hant'],
    ['zh-HK', 'zh-Hant'],
    ['zh-mo', 'zh-Hant'],
    ['zh-Hant', 'zh-Hant'],
    ['zh-Hant-TW', 'zh-Hant'],
    ['zh-SG', 'zh'],
    ['zh-CN', 'zh'],
    ['ZH', 'zh'],
    ['pt-BR', 'pt'],
    ['nb-NO', 'nb'],
    ['EN-gb', 'en'],
    ['xx', 'en'],
    ['', 'en'],
  ])('browser language %j selects %j', (tag, expected) => {
    expect(fromBrowser(tag)).toBe(expected);
  });

  it('resolves a choice without the Traditional Chinese mapping', () => {
    expect(resolveLocale('zh-TW', LOCALES, 'en')).toBe('zh');
    expect(resolveLocale('zh-hant', LOCALES, 'en')).toBe('zh-Hant');
    expect(resolveLocale(undefined, LOCALES, 'en')).toBe('en');
  });

  it.each([
    ['ar', true],
    ['he-IL', true],
    ['fa', true],
    ['UR', true],
    ['ps', true],
    ['en', false],
    ['arn', false],
    ['zh-Hant', false],
  ])('%s is right to left: %s', (tag, expected) => {
    expect(isRtlLang(tag)).toBe(expected);
  });
});
