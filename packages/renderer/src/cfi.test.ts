// @vitest-environment happy-dom
import * as CFI from 'foliate-js/epubcfi.js';
import { describe, expect, it } from 'vitest';
import type { RendererBook } from './bookTypes';
import { paintRuby } from './bridges/ruby';
import { cfiFor, resolveCfi } from './cfi';
import { READING_AID_RT_ATTR, READING_AID_RUBY_ATTR, WORD_WISE_RT_ATTR, WORD_WISE_RUBY_ATTR } from './markers';

const BOOK = { sections: [{}, { cfi: 'epubcfi(/6/4)' }] } as unknown as RendererBook;
const AIDS = { ruby: READING_AID_RUBY_ATTR, rt: READING_AID_RT_ATTR };
const GLOSS = { ruby: WORD_WISE_RUBY_ATTR, rt: WORD_WISE_RT_ATTR };

// Pinyin over 我, 中 and 文; a stress mark over the last vowel of молоко and
// a gloss over каждый, in text that follows an element.
const ZH = '我学中文，你呢？';
const RU_TAIL = ' молоко каждый день.';

function section(): Document {
  const doc = document.implementation.createHTMLDocument('section');
  doc.body.innerHTML = `<h1 id="t">Title</h1><p id="zh">${ZH}</p><p id="ru">Он <b>пьёт</b>${RU_TAIL}</p>`;
  return doc;
}

function painted(): Document {
  const doc = section();
  const zh = doc.getElementById('zh')?.firstChild as Text;
  paintRuby(
    zh,
    [
      { start: 0, end: 1, text: 'wǒ' },
      { start: 2, end: 3, text: 'zhōng' },
      { start: 3, end: 4, text: 'wén' },
    ],
    AIDS,
  );
  const tail = doc.getElementById('ru')?.lastChild as Text;
  paintRuby(tail, [{ start: 6, end: 7, text: 'о́' }], AIDS);
  const gloss = Array.from(doc.getElementById('ru')?.childNodes ?? []).find(
    (n) => n.nodeType === 3 && (n as Text).data.includes('каждый'),
  ) as Text;
  paintRuby(gloss, [{ start: 1, end: 7, text: 'every' }], GLOSS);
  return doc;
}

type Point = [Node, number];
const textIn = (el: Element | null | undefined, piece: string): Text => {
  const walker = el?.ownerDocument.createTreeWalker(el, 0x4);
  for (let n = walker?.nextNode(); n; n = walker?.nextNode()) if ((n as Text).data === piece) return n as Text;
  throw new Error(`no text node "${piece}"`);
};
const byId = (doc: Document, id: string) => doc.getElementById(id) as Element;
const rubyOf = (doc: Document, base: string) => textIn(doc.body, base).parentNode as Element;

/**
 * Boundary points in the painted document, each with where it is in the
 * unpainted one: the paragraph and the offset in its text after the element.
 */
const POINTS: { name: string; at: (doc: Document) => Point; clean: [string, number] }[] = [
  { name: 'zh: start of the first ruby base', at: (d) => [textIn(d.body, '我'), 0], clean: ['zh', 0] },
  { name: 'zh: before the first ruby', at: (d) => [byId(d, 'zh'), 0], clean: ['zh', 0] },
  { name: 'zh: end of a ruby base', at: (d) => [textIn(d.body, '我'), 1], clean: ['zh', 1] },
  { name: 'zh: inside a reading', at: (d) => [textIn(d.body, 'wǒ'), 1], clean: ['zh', 1] },
  { name: 'zh: between base and reading', at: (d) => [rubyOf(d, '我'), 1], clean: ['zh', 1] },
  { name: 'zh: end of a ruby', at: (d) => [rubyOf(d, '我'), 2], clean: ['zh', 1] },
  { name: 'zh: after a ruby', at: (d) => [textIn(d.body, '学'), 1], clean: ['zh', 2] },
  { name: 'zh: between two rubies', at: (d) => [byId(d, 'zh'), 2], clean: ['zh', 2] },
  { name: 'zh: inside the second reading', at: (d) => [textIn(d.body, 'wén'), 2], clean: ['zh', 4] },
  { name: 'zh: text after the rubies', at: (d) => [textIn(d.body, '，你呢？'), 2], clean: ['zh', 6] },
  { name: 'zh: end of the paragraph', at: (d) => [byId(d, 'zh'), 5], clean: ['zh', 8] },
  { name: 'ru: text before the stress', at: (d) => [textIn(d.body, ' молок'), 3], clean: ['ru', 3] },
  { name: 'ru: inside a stressed vowel', at: (d) => [textIn(d.body, 'о'), 0], clean: ['ru', 6] },
  { name: 'ru: inside a stress mark', at: (d) => [textIn(d.body, 'о́'), 1], clean: ['ru', 7] },
  { name: 'ru: inside a glossed word', at: (d) => [textIn(d.body, 'каждый'), 3], clean: ['ru', 11] },
  { name: 'ru: inside a gloss', at: (d) => [textIn(d.body, 'every'), 2], clean: ['ru', 14] },
  { name: 'ru: after the gloss', at: (d) => [textIn(d.body, ' день.'), 1], clean: ['ru', 15] },
];

/** The same point in the unpainted section: the paragraph's last text node holds the offset. */
function cleanPoint(doc: Document, [id, offset]: [string, number]): Point {
  return [byId(doc, id).lastChild as Text, offset];
}

function rangeOf(doc: Document, start: Point, end: Point): Range {
  const range = doc.createRange();
  range.setStart(...start);
  range.setEnd(...end);
  return range;
}

/** A range's text as a reader sees it: the readings above the text are not part of it. */
function readText(range: Range): string {
  const copy = range.cloneContents();
  for (const rt of Array.from(copy.querySelectorAll('rt'))) rt.remove();
  return copy.textContent ?? '';
}

const CASES = POINTS.flatMap((a, i) =>
  POINTS.slice(i).flatMap((b) => {
    const ordered = a.clean[0] < b.clean[0] || (a.clean[0] === b.clean[0] && a.clean[1] <= b.clean[1]);
    return ordered ? [{ name: `${a.name} → ${b.name}`, start: a, end: b }] : [];
  }),
);

describe('CFIs of ranges in a section with readings and glosses painted', () => {
  it.each(CASES)('$name', ({ start, end }) => {
    const clean = section();
    const expected = cfiFor(BOOK, 1, rangeOf(clean, cleanPoint(clean, start.clean), cleanPoint(clean, end.clean)));
    const doc = painted();
    const cfi = cfiFor(BOOK, 1, rangeOf(doc, start.at(doc), end.at(doc)));
    expect(cfi).toBe(expected);

    const text = readText(rangeOf(clean, cleanPoint(clean, start.clean), cleanPoint(clean, end.clean)));
    expect(readText(resolveCfi(BOOK, cfi).anchor(doc))).toBe(text);
    expect(resolveCfi(BOOK, cfi).anchor(section()).toString()).toBe(text);
  });

  it('writes the CFIs of the unpainted section as the CFI library does', () => {
    const doc = section();
    for (const a of POINTS)
      for (const b of POINTS) {
        const range = rangeOf(doc, cleanPoint(doc, a.clean), cleanPoint(doc, b.clean));
        if (range.collapsed && a !== b) continue;
        expect(cfiFor(BOOK, 1, range)).toBe(CFI.joinIndir('epubcfi(/6/4)', CFI.fromRange(range)));
      }
  });
});
