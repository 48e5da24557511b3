// Sections other than well-formed XHTML in the real webview: an SVG drawing
// shown as a page of its own, alone or among XHTML sections, with positions
// and text like any section; and a section whose markup has errors, shown
// as the parser's message until the reader chooses to see it anyway.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { DRAWING_ALONE, DRAWN_WORDS, MISPARSED_WORD, MIXED_SPINE, sectionKindsBook } from './lib/sectionKindsBook';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

// Opens the book and leaves helpers on `kinds`: `show` goes to a target and
// hands back the section document on screen once it has loaded, `text` and
// `hits` read the book through the handle, and `named` is the text a CFI
// names in a shown document.
const OPEN = `
  const [entries, png, config] = args;
  globalThis.kinds?.book.destroy();
  const bytes = harness.fixtures.writeZip([...entries, { name: png, data: harness.fixtures.makePng(20, 10, [0, 120, 0]) }]);
  const docs = {};
  const book = await harness.engine.openBook({ container: freshContainer(800, 600), config,
    file: fileOf(bytes, 'kinds.epub'), onSectionLoad: (doc, index) => { docs[index] = doc; } });
  const raw = await harness.openBookFile(fileOf(bytes, 'kinds.epub'));
  const shown = async () => {
    const i = book.getCurrentIndex();
    const doc = await until(() => docs[i], 'section ' + i);
    await until(() => doc.readyState === 'complete', 'section ' + i + ' to finish loading');
    return { index: i, doc };
  };
  globalThis.kinds = { book, docs, shown,
    show: async (target) => { await book.goTo(target); return shown(); },
    text: async () => { const out = []; for await (const t of book.extractText()) out.push(t); return out; },
    hits: async (query) => { const out = []; for await (const g of book.search(query)) out.push(...g.items); return out; },
    named: (cfi, doc) => harness.resolveCfi(raw, cfi).anchor(doc).toString(),
  };
  return book.getCurrentIndex();
`;

const open = (spine: string[], config: { flow?: string } = {}) => {
  const book = sectionKindsBook(spine);
  return w.run<number>(OPEN, book.entries, book.png, config);
};

describeWith(webkitRequirements(), 'SVG sections and markup errors in WebKit', () => {
  beforeAll(async () => {
    w = await openWebKit();
  }, 120_000);
  afterAll(async () => w?.close());

  // Paginated, the drawing fits a page; scrolled, it takes the column's
  // width, as the paginator lets any image do there.
  it.each([
    ['paginated', true],
    ['scrolled', false],
  ])(
    'opens a book whose only section is a drawing, %s, with a position, its text and search hits',
    async (flow, fitsPage) => {
      expect(await open(DRAWING_ALONE, { flow })).toBe(0);
      const r = await w.run<{
        drawing: { width: number; height: number; pageHeight: number; image: string };
        cfi: string | undefined;
        atCfi: string;
        text: string[];
        hits: { cfi: string; named: string }[];
      }>(`
      const relocated = nextEvent(kinds.book, 'relocate');
      const { doc } = await kinds.show(0);
      const { cfi } = await relocated;
      const svg = doc.querySelector('svg');
      const box = svg.getBoundingClientRect();
      const hits = await kinds.hits('second');
      return {
        drawing: { width: box.width, height: box.height, pageHeight: doc.defaultView.innerHeight,
          image: doc.getElementById('pic').getAttribute('xlink:href') },
        cfi, atCfi: cfi ? kinds.named(cfi, doc) : '',
        text: await kinds.text(),
        hits: hits.map((h) => ({ cfi: h.cfi, named: kinds.named(h.cfi, doc) })),
      };`);
      expect(r.drawing.width).toBeGreaterThan(100);
      expect(r.drawing.height).toBeGreaterThan(100);
      if (fitsPage) expect(r.drawing.height).toBeLessThanOrEqual(r.drawing.pageHeight);
      expect(r.drawing.image.startsWith('blob:')).toBe(true);
      expect(r.cfi).toMatch(/^epubcfi\(\/6\/2!/);
      expect(r.atCfi).toContain('A drawing');
      expect(r.text).toEqual([DRAWN_WORDS.join('\n')]);
      expect(r.hits).toEqual([{ cfi: expect.stringMatching(/^epubcfi\(\/6\/2!/), named: 'second' }]);
    },
  );

  it('shows a drawing of a fixed-layout book as it is, sized by its viewBox', async () => {
    const book = sectionKindsBook(DRAWING_ALONE, { fixedLayout: true });
    const r = await w.run<{ root: string; frame: [number, number] }>(
      `
      globalThis.kinds?.book.destroy();
      const [entries, png] = args;
      const bytes = harness.fixtures.writeZip([...entries, { name: png, data: harness.fixtures.makePng(20, 10, [0, 120, 0]) }]);
      const docs = [];
      const book = await harness.engine.openBook({ container: freshContainer(400, 300), file: fileOf(bytes, 'fixed.epub'),
        manga: { dir: 'ltr', spread: 'none', zoom: 'fit-page' }, onSectionLoad: (doc) => docs.push(doc) });
      globalThis.kinds = { book };
      const frame = await until(() => {
        const f = docs[0]?.defaultView?.frameElement?.getBoundingClientRect();
        return f && f.width > 0 && f.height > 0 ? f : null;
      }, 'the page laid out');
      return { root: docs[0].documentElement.localName, frame: [Math.round(frame.width), Math.round(frame.height)] };`,
      book.entries,
      book.png,
    );
    expect(r).toEqual({ root: 'svg', frame: [225, 300] });
  });

  it('turns pages through a drawing between XHTML sections, both ways', async () => {
    await open(MIXED_SPINE);
    const r = await w.run<{ forward: number[]; back: number[]; drawn: string }>(`
      const { book } = kinds;
      const walk = async (turn, to) => {
        const seen = [book.getCurrentIndex()];
        for (let i = 0; i < 20 && book.getCurrentIndex() !== to; i++) {
          await turn();
          if (seen.at(-1) !== book.getCurrentIndex()) seen.push(book.getCurrentIndex());
        }
        return seen;
      };
      const forward = await walk(() => book.next(), 3);
      const back = await walk(() => book.prev(), 0);
      const { doc } = await kinds.show(1);
      return { forward, back, drawn: doc.querySelector('svg text').textContent };`);
    expect(r.forward).toEqual([0, 1, 2, 3]);
    expect(r.back).toEqual([3, 2, 1, 0]);
    expect(r.drawn).toBe(DRAWN_WORDS[0]);
  });

  it("shows the parser's message for markup with errors, and the section as HTML once chosen, in search and text too", async () => {
    await open(MIXED_SPINE);
    const before = await w.run<{
      paragraphs: string[];
      elementsInMessage: number;
      button: { x: number; y: number };
      hits: number;
      text: string;
    }>(
      `
      const { doc } = await kinds.show(2);
      const paragraphs = Array.from(doc.querySelectorAll('p'), (p) => p.textContent);
      const r = doc.querySelector('button').getBoundingClientRect();
      const f = doc.defaultView.frameElement.getBoundingClientRect();
      return { paragraphs, elementsInMessage: doc.querySelectorAll('p')[1].children.length,
        button: { x: f.x + r.x + r.width / 2, y: f.y + r.y + r.height / 2 },
        hits: (await kinds.hits(args[0])).length, text: (await kinds.text()).join('\\n') };`,
      MISPARSED_WORD,
    );
    expect(before.paragraphs[0]).toBe('This part of the book has errors in its markup.');
    expect(before.paragraphs[1]).toMatch(/nbsp/);
    expect(before.paragraphs[2]).toBe('Show anyway');
    expect(before.elementsInMessage).toBe(0);
    expect(before.hits).toBe(0);
    expect(before.text).toContain('After the drawing.');
    expect(before.text).not.toContain(MISPARSED_WORD);

    await w.run(`globalThis.reportPage = kinds.docs[2];`);
    await w.click(before.button.x, before.button.y);
    const after = await w.run<{ index: number; shown: string; hits: { named: string }[]; text: string; again: string }>(
      `
      const doc = await until(() => kinds.docs[2] !== reportPage && kinds.docs[2], 'the section loaded anew');
      await until(() => doc.readyState === 'complete', 'the section to finish loading');
      const { index } = await kinds.shown();
      const hits = (await kinds.hits(args[0])).map((h) => ({ named: kinds.named(h.cfi, doc) }));
      const text = (await kinds.text()).join('\\n');
      await kinds.show(3);
      const again = (await kinds.show(2)).doc.body.textContent;
      return { index, shown: doc.body.textContent, hits, text, again };`,
      MISPARSED_WORD,
    );
    expect(after.index).toBe(2);
    expect(after.shown).toContain(`${MISPARSED_WORD} crossed`);
    expect(after.hits).toEqual([{ named: MISPARSED_WORD }]);
    expect(after.text).toContain(`${MISPARSED_WORD} crossed`);
    expect(after.again).toContain(`${MISPARSED_WORD} crossed`);
  });
});
