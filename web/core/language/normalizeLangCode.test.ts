import { describe, expect, it } from 'vitest';
import { baseLanguage, engineLanguage, normalizeLangCode } from './normalizeLangCode';

describe('normalizeLangCode', () => {
  it.each([
    ['EN_us', 'en'],
    ['pt-BR', 'pt'],
    ['zh', 'zh-CN'],
    ['zh-SG', 'zh-CN'],
    ['zh_Hant', 'zh-TW'],
    ['zh-HK', 'zh-TW'],
    ['zh-Hant-CN', 'zh-TW'],
    ['ZH-mo', 'zh-TW'],
    ['iw', 'he'],
    ['in-ID', 'id'],
    ['ji', 'yi'],
    ['jw', 'jv'],
    ['mo', 'ro'],
    [' Auto ', 'auto'],
    ['   ', ''],
    ['', ''],
    [undefined, ''],
    [null, ''],
    // Names of Object.prototype members are plain tags, not lookups.
    ['constructor', 'constructor'],
    ['__proto__', ''],
    ['toString-US', 'tostring'],
    ['hasOwnProperty', 'hasownproperty'],
  ])('%j gives %j', (tag, expected) => {
    expect(normalizeLangCode(tag)).toBe(expected);
  });
});

describe('baseLanguage and engineLanguage', () => {
  it.each([
    ['zh-Hant', 'zh', 'zh-TW'],
    ['zh', 'zh', 'zh-CN'],
    ['pt_BR', 'pt', 'pt'],
    ['iw', 'he', 'he'],
    ['auto', 'auto', 'en'],
    ['', '', 'en'],
    [undefined, '', 'en'],
  ])('%j has base %j and is analysed as %j', (tag, base, engine) => {
    expect(baseLanguage(tag)).toBe(base);
    expect(engineLanguage(tag)).toBe(engine);
  });
});
