// @vitest-environment happy-dom
import * as CFI from 'foliate-js/epubcfi.js';
import { describe, expect, it } from 'vitest';
import type { RendererBook } from './bookTypes';
import { paintRuby } from './bridges/ruby';
import { unwrapRuby } from './bridges/host';
import { cfiFor, keepRanges, resolveCfi } from './cfi';
import { cursorRange, stepWord, wordFrom, type CursorWord } from './wordCursor';
import { READING_AID_RT_ATTR, READING_AID_RUBY_ATTR, WORD_WISE_RT_ATTR, WORD_WISE_RUBY_ATTR } from './markers';

const BOOK = { sections: [{}, { cfi: 'epubcfi(/6/4)' }] } as unknown as RendererBook;
const AIDS = { ruby: READING_AID_RUBY_ATTR, rt: READING_AID_RT_ATTR };
const GLOSS = { ruby: WORD_WISE_RUBY_ATTR, rt: WORD_WISE_RT_ATTR };

// Pinyin over 我, 中 and 文; a stress mark over the last vowel of молоко and
// a gloss over каждый, in text that follows an element.
const ZH = '我学中文，你呢？';
const RU_TAIL = ' молоко каждый день.';

/** The section, afresh, in the one document whose ranges this DOM implements fully. */
function section(): Document {
  document.body.innerHTML = `<h1 id="t">Title</h1><p id="zh">${ZH}</p><p id="ru">Он <b>пьёт</b>${RU_TAIL}</p>`;
  return document;
}

function paint(doc: Document): Document {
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
  /** The unpainted text between two points given as paragraph and offset. */
  const TEXT = { zh: ZH, ru: RU_TAIL };
  const between = ([p, a]: [string, number], [q, b]: [string, number]) =>
    p === q ? TEXT[p as 'zh'].slice(a, b) : `${ZH.slice(a)}Он пьёт${RU_TAIL.slice(0, b)}`;

  it.each(CASES)('$name', ({ start, end }) => {
    let doc = section();
    const cleanRange = rangeOf(doc, cleanPoint(doc, start.clean), cleanPoint(doc, end.clean));
    const expected = cfiFor(BOOK, 1, cleanRange);
    const text = readText(cleanRange);
    expect(text).toBe(between(start.clean, end.clean));

    doc = paint(section());
    const cfi = cfiFor(BOOK, 1, rangeOf(doc, start.at(doc), end.at(doc)));
    expect(cfi).toBe(expected);
    expect(readText(resolveCfi(BOOK, cfi).anchor(doc))).toBe(text);
    doc = section();
    expect(resolveCfi(BOOK, cfi).anchor(doc).toString()).toBe(text);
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

describe('the word cursor in a section with readings and glosses painted', () => {
  /** Every word from the start of the body, stepping forward, then back from the last. */
  function walk(doc: Document) {
    const seen: string[] = [];
    const note = (w: CursorWord) => {
      const range = cursorRange(doc, w) as Range;
      seen.push(`${readText(range)} ${cfiFor(BOOK, 1, range)}`);
    };
    let w = wordFrom(doc, doc.body, 0, 'zh');
    let last = w;
    for (; w; w = stepWord(doc, w, 1, 'zh')) {
      note(w);
      last = w;
    }
    for (w = last && stepWord(doc, last, -1, 'zh'); w; w = stepWord(doc, w, -1, 'zh')) note(w);
    return seen;
  }

  it('steps over the same words with the same CFIs as in the unpainted section', () => {
    const clean = walk(section());
    expect(clean.slice(0, 4).map((s) => s.split(' ')[0])).toEqual(['Title', '我', '学', '中文']);
    expect(clean).toContain('молоко epubcfi(/6/4!/4/6[ru],/3:1,/3:7)');
    expect(walk(paint(section()))).toEqual(clean);
  });

  it.each(POINTS)('starts from $name at the word the unpainted section has there', ({ at, clean }) => {
    const text = (d: Document, w: CursorWord | null) => (w ? readText(cursorRange(d, w) as Range) : null);
    let doc = section();
    const expected = text(doc, wordFrom(doc, ...cleanPoint(doc, clean), 'zh'));
    expect(expected).toBeTruthy();
    doc = paint(section());
    expect(text(doc, wordFrom(doc, ...at(doc), 'zh'))).toBe(expected);
  });

  it('keeps its word while readings are painted under it', () => {
    const doc = section();
    const word = stepWord(doc, wordFrom(doc, byId(doc, 'ru'), 0, 'ru') as CursorWord, 1, 'ru') as CursorWord;
    expect(readText(cursorRange(doc, word) as Range)).toBe('пьёт');
    const next = stepWord(doc, word, 1, 'ru') as CursorWord;
    paint(doc);
    expect(readText(cursorRange(doc, next) as Range)).toBe('молоко');
    expect(readText(cursorRange(doc, stepWord(doc, next, 1, 'ru') as CursorWord) as Range)).toBe('каждый');
  });
});

describe('taking the paint away', () => {
  const RUBIES = `ruby[${READING_AID_RUBY_ATTR}], ruby[${WORD_WISE_RUBY_ATTR}]`;

  it('gives back the unpainted section and keeps ranges over the same text', () => {
    const original = section().body.innerHTML;
    const doc = paint(section());
    const ranges = CASES.filter((_, i) => i % 7 === 0).map(({ start, end }) => ({
      range: rangeOf(doc, start.at(doc), end.at(doc)),
      text: readText(rangeOf(doc, start.at(doc), end.at(doc))),
    }));
    expect(ranges.length).toBeGreaterThan(5);
    keepRanges(
      doc,
      ranges.map((r) => r.range),
      () => unwrapRuby(doc, RUBIES),
    );
    expect(doc.body.innerHTML).toBe(original);
    for (const { range, text } of ranges) expect(range.toString()).toBe(text);
  });

  it('keeps ranges over the same text while painting', () => {
    const doc = section();
    const range = rangeOf(doc, cleanPoint(doc, ['zh', 1]), cleanPoint(doc, ['ru', 11]));
    const text = range.toString();
    keepRanges(doc, [range], () => paint(doc));
    expect(doc.querySelectorAll('ruby')).toHaveLength(5);
    expect(readText(range)).toBe(text);
  });
});
