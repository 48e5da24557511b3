// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { blocksInRange } from './bridges/inlineTranslation';
import { paragraphsOf } from './bridges/paragraphFocus';
import { EXTRACT_RUNS, GLOSS_RUNS, READING_AID_RUNS, VOCAB_RUNS, blockOwnText, leafBlocks, textRuns } from './blocks';
import { logicalRuns } from './logicalText';
import { SVG_PAGE_ATTR, TRANSLATION_ATTR } from './markers';
import { makeTextWalker, ttsNodeFilter } from './nodeFilters';
import { stepWord, wordFrom } from './wordCursor';

const docOf = (body: string) => new DOMParser().parseFromString(`<html><body>${body}</body></html>`, 'text/html');

describe('leaf blocks', () => {
  it.each([
    ['the innermost of nested blocks', '<div>intro <div><p>inner words</p></div></div>', ['inner words']],
    ['a block that holds a block inside code', '<div>outer <pre><p>in code</p></pre></div><p>plain</p>', ['plain']],
    ['not blocks inside a translation', `<p>own text<span ${TRANSLATION_ATTR}=""><p>nested</p></span></p>`, []],
    ['only blocks with letters', '<p>   </p><p>42 — 17</p><li>list item</li>', ['list item']],
  ])('are %s', (_label, body, expected) => {
    expect(leafBlocks(docOf(body)).map(blockOwnText)).toEqual(expected);
  });

  it("leave a translation's text out of a block's own text", () => {
    const doc = docOf(`<p>Hello <b>there</b><span ${TRANSLATION_ATTR}="">Hallo</span></p>`);
    expect(leafBlocks(doc).map(blockOwnText)).toEqual(['Hello there']);
  });
});

describe('the page of an SVG section', () => {
  // Readings and glosses are HTML: put into SVG text, they would hide it.
  it.each([
    ['extraction reads its drawing', EXTRACT_RUNS, ['Drawn 漢字', 'words']],
    ['word colouring keeps out of it', VOCAB_RUNS, []],
    ['readings keep out of it', READING_AID_RUNS, []],
    ['glosses keep out of it', GLOSS_RUNS, []],
  ])('%s', (_label, rules, expected) => {
    const page = docOf('<svg xmlns="http://www.w3.org/2000/svg"><text>Drawn 漢字</text><text>words</text></svg>');
    page.body.setAttribute(SVG_PAGE_ATTR, '');
    const figure = docOf('<p>Text</p><svg xmlns="http://www.w3.org/2000/svg"><text>figure</text></svg>');
    expect(textRuns(page, rules).map((n) => n.data)).toEqual(expected);
    // An SVG figure among other text stays out of all of them.
    expect(textRuns(figure, rules).map((n) => n.data)).toEqual(rules === READING_AID_RUNS ? [] : ['Text']);
  });
});

describe('blocks in the visible range', () => {
  // The window's own document: ranges over a parsed one fail in this DOM.
  const doc = document;
  doc.body.innerHTML = '<p>zero</p><div><p>one</p><p>two</p></div><p>three</p><p>four</p>';
  const blocks = leafBlocks(doc);
  const text = (i: number) => blocks[i]?.firstChild as Text;
  it.each([
    ['inside one block', [1, 1], [1, 3], [1]],
    ['across nested and top-level blocks', [0, 2], [3, 1], [0, 1, 2, 3]],
    ['from the very end of one block into the next', [1, 3], [2, 1], [1, 2]],
  ])('are those the range touches, %s', (_label, [a, ao], [b, bo], expected) => {
    const range = doc.createRange();
    range.setStart(text(a as number), ao as number);
    range.setEnd(text(b as number), bo as number);
    expect(blocksInRange(blocks, range)).toEqual(expected);
  });
});

/** A body nested `depth` divisions deep, each with words of its own, a paragraph at the bottom. */
function deepDoc(depth: number): Document {
  const doc = docOf('');
  let parent: Element = doc.body;
  for (let i = 0; i < depth; i++) {
    const div = doc.createElement('div');
    div.append(`level ${i} `);
    parent.append(div);
    parent = div;
  }
  const p = doc.createElement('p');
  p.append('The innermost paragraph.');
  parent.append(p);
  return doc;
}

describe('a section nested 10,000 elements deep', () => {
  const DEPTH = 10_000;
  const doc = deepDoc(DEPTH);

  it('gives its blocks, runs and paragraphs without running out of stack', () => {
    expect(leafBlocks(doc).map(blockOwnText)).toEqual(['The innermost paragraph.']);
    expect(textRuns(doc, EXTRACT_RUNS)).toHaveLength(DEPTH + 1);
    expect(paragraphsOf(doc).map((p) => p.textContent)).toEqual(['The innermost paragraph.']);
    expect(logicalRuns(doc.body)).toHaveLength(DEPTH + 1);
  });

  it('is read aloud and walked word by word to its bottom', () => {
    const walk = makeTextWalker(ttsNodeFilter)(doc, (strs) => [strs.length]);
    expect([...walk]).toEqual([DEPTH + 1]);
    let bottom: Element = doc.body;
    while (bottom.lastElementChild) bottom = bottom.lastElementChild;
    const before = wordFrom(doc, bottom.firstChild as Text, 0, 'en');
    const back = before && stepWord(doc, before, -1, 'en');
    expect(back && stepWord(doc, back, 1, 'en')).toMatchObject({ start: 0, end: 3 });
  });
});
