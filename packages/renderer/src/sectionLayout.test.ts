// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { isRtlLanguage, lendLanguage, pageDirection } from './sectionLayout';

describe('page direction', () => {
  it.each([
    { layout: { vertical: false, rtl: false }, book: undefined, forced: false, dir: 'ltr' },
    { layout: { vertical: false, rtl: false }, book: 'rtl', forced: false, dir: 'rtl' },
    // A forced horizontal mode lays the text out left to right whatever the book declares.
    { layout: { vertical: false, rtl: false }, book: 'rtl', forced: true, dir: 'ltr' },
    { layout: { vertical: false, rtl: true }, book: 'ltr', forced: true, dir: 'rtl' },
    { layout: { vertical: true, rtl: false }, book: 'ltr', forced: true, dir: 'rtl' },
    { layout: null, book: 'rtl', forced: false, dir: 'rtl' },
  ])('is $dir for $layout in a $book book (writing mode forced: $forced)', ({ layout, book, forced, dir }) => {
    expect(pageDirection(layout, book, forced)).toBe(dir);
  });
});

describe('section language', () => {
  const sectionOf = (xml: string) => new DOMParser().parseFromString(xml, 'application/xhtml+xml');
  const XHTML = 'xmlns="http://www.w3.org/1999/xhtml"';

  it.each([
    { own: '', book: 'zh', lang: 'zh' },
    { own: 'lang="ja"', book: 'zh', lang: 'ja' },
    { own: 'xml:lang="ko"', book: 'zh', lang: null },
    { own: 'lang=""', book: 'zh', lang: '' },
    { own: '', book: undefined, lang: null },
  ])('a section with "$own" in a $book book has lang $lang', ({ own, book, lang }) => {
    const doc = sectionOf(`<html ${XHTML} ${own}><head/><body><p>x</p></body></html>`);
    const before = doc.documentElement.outerHTML.replace(/ lang="[^"]*"/, '');
    lendLanguage(doc, book);
    expect(doc.documentElement.getAttribute('lang')).toBe(lang);
    // Only the attribute changes, never the elements that positions count.
    expect(doc.documentElement.outerHTML.replace(/ lang="[^"]*"/, '')).toBe(before);
  });

  it.each([
    { own: '', book: 'ar', dir: 'rtl' },
    { own: 'xml:lang="he"', book: 'en', dir: 'rtl' },
    // A section in another language, or one stating its own direction, keeps its own.
    { own: 'lang="en"', book: 'ar', dir: null },
    { own: 'dir="ltr"', book: 'fa', dir: 'ltr' },
    { own: '', book: 'en', dir: null },
  ])('a section with "$own" in a $book book has dir $dir', ({ own, book, dir }) => {
    const doc = sectionOf(`<html ${XHTML} ${own}><head/><body><p>x</p></body></html>`);
    lendLanguage(doc, book);
    expect(doc.documentElement.getAttribute('dir')).toBe(dir);
  });

  it('leaves a body that states its direction alone', () => {
    const doc = sectionOf(`<html ${XHTML}><head/><body dir="ltr"><p>x</p></body></html>`);
    lendLanguage(doc, 'ar');
    expect(doc.documentElement.hasAttribute('dir')).toBe(false);
  });
});

describe('right-to-left languages', () => {
  it.each([
    ['ar', true],
    ['ar-EG', true],
    ['fa_IR', true],
    ['HE', true],
    ['ur', true],
    ['az-Arab', true],
    ['ku-Latn', false],
    ['en', false],
    ['ja', false],
    ['', false],
    [undefined, false],
  ])('%s is right to left: %s', (tag, rtl) => {
    expect(isRtlLanguage(tag)).toBe(rtl);
  });
});
