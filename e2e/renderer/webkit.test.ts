// The engine on WebKitGTK, the engine of the real window: pagination, tap
// zones, the word under the pointer, word-state highlights, ruby and the
// positions that ignore it, and the section policy against book scripts.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import {
  checkHighlights,
  checkPageKept,
  checkPageStarts,
  checkSelections,
  checkWordSteps,
  LATIN_SECTION,
  ZH_SECTION,
  type RunScenario,
} from './lib/positionsChecks';
import { LATIN_CASES, POSITIONS_PAGE, ZH_CASES } from './lib/positionsPage';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

const OPEN = `
  const container = freshContainer(800, 600);
  const docs = {};
  const chapters = [harness.fixtures.CHAPTER_ONE, { title: 'Long', body: Array.from({ length: 40 }, (_, i) => '<p>Paragraph ' + i + ' of a long chapter with enough words to fill several pages of columns.</p>').join('') }];
  const book = await harness.engine.openBook({ container, file: fileOf(harness.fixtures.makeEpub3({ chapters }), 'book.epub'),
    onSectionLoad: (doc, index) => { docs[index] = doc; } });
  globalThis.book = book;
  globalThis.currentDoc = () => docs[book.getCurrentIndex()];
  globalThis.taps = [];
  book.on('tap', (t) => globalThis.taps.push(t));
  return book.getCurrentIndex();
`;

describeWith(webkitRequirements(), 'WebKit', () => {
  beforeAll(async () => {
    w = await openWebKit();
    await w.run(OPEN);
    console.info(`renderer checks run in ${w.usingApp ? 'the Ovra executable' : 'MiniBrowser'}`);
  }, 120_000);
  afterAll(async () => w?.close());

  it('keeps book scripts from running', async () => {
    const r = await w.run<{ ran: boolean; index: number }>(
      `return { ran: globalThis.__ovraBookScriptRan ?? false, index: book.getCurrentIndex() };`,
    );
    expect(r).toEqual({ ran: false, index: 1 });
  });

  it('reports the word and zone under a real click', async () => {
    const p = await w.run<{ x: number; y: number; width: number }>(`
      const doc = currentDoc();
      const node = doc.getElementById('p1').firstChild;
      const at = node.data.indexOf('brown');
      const range = doc.createRange(); range.setStart(node, at); range.setEnd(node, at + 5);
      const r = range.getBoundingClientRect();
      const f = doc.defaultView.frameElement.getBoundingClientRect();
      return { x: f.x + r.x + r.width / 2, y: f.y + r.y + r.height / 2, width: 800 };`);
    await w.run(`globalThis.tapped = nextEvent(book, 'tap'); return true;`);
    await w.click(p.x, p.y);
    const tap = await w.run<{ text: string; sentence: string; zone: string; x: number }>(
      `return await globalThis.tapped;`,
    );
    expect(tap.text).toBe('brown');
    expect(tap.sentence).toBe('The quick brown fox jumps over the lazy dog.');
    expect(tap.zone).toBe(tap.x < 0.375 ? 'left' : tap.x > 0.625 ? 'right' : 'center');
    const before = await w.run<number>(`globalThis.tapped = nextEvent(book, 'tap'); return globalThis.taps.length;`);
    await w.click(700, 300);
    const edge = await w.run<{ tap: { zone: string; x: number }; count: number }>(
      `return { tap: await globalThis.tapped, count: globalThis.taps.length };`,
    );
    expect(edge.count).toBe(before + 1);
    expect(edge.tap.zone).toBe('right');
    expect(edge.tap.x).toBeCloseTo(700 / 800, 2);
  });

  it('paints word states with the highlight registry', async () => {
    const r = await w.run<{ size: number | null; learning: number | null }>(`
      let runs = [];
      book.vocab.observe({ onSection: (i, x) => { if (i === 1) runs = x; } });
      const run = runs.find((x) => x.text.includes('quick'));
      book.vocab.paint(1, [{ runIndex: run.runIndex, start: 4, end: 9, state: 'new' }, { runIndex: run.runIndex, start: 10, end: 15, state: 'learning' }]);
      const reg = currentDoc().defaultView.CSS.highlights;
      const out = { size: reg.get('ovra-vocab-new')?.size ?? null, learning: reg.get('ovra-vocab-learning')?.size ?? null };
      book.vocab.teardown();
      return out;`);
    expect(r).toEqual({ size: 1, learning: 1 });
  });

  it('shows ruby above the text and keeps CFIs and their text unchanged', async () => {
    const r = await w.run<{ rtAbove: boolean; painted: string; clean: string; text: string; clean2: string }>(`
      const { cfiFor, resolveCfi, openBookFile } = harness;
      const doc = currentDoc();
      let runs = [];
      book.readingAids.observe({ onSection: (i, x) => { if (i === 1) runs = x; } });
      const zh = runs.find((x) => x.text.includes('中文'));
      book.readingAids.paint(1, [{ runIndex: zh.runIndex, chars: [{ start: 0, end: 1, reading: 'wǒ', tone: 3 }, { start: 1, end: 2, reading: 'men', tone: 5 }] }]);
      const rt = doc.querySelector('rt[data-ovra-rt]').getBoundingClientRect();
      const base = doc.querySelector('ruby[data-ovra-ruby]').firstChild;
      const baseRange = doc.createRange(); baseRange.selectNodeContents(base);
      const rtAbove = rt.height > 0 && rt.bottom <= baseRange.getBoundingClientRect().top + 2;
      const raw = await openBookFile(fileOf(harness.fixtures.makeEpub3({ chapters: [harness.fixtures.CHAPTER_ONE] }), 'book.epub'));
      const make = () => {
        const p3 = doc.getElementById('p3');
        const text = Array.from(p3.childNodes).find((n) => n.nodeType === 3 && n.data.includes('学'));
        const range = doc.createRange();
        range.setStart(text, text.data.indexOf('学'));
        range.setEnd(doc.getElementById('p4').firstChild, 4);
        return range;
      };
      const painted = cfiFor(raw, 1, make());
      const text = resolveCfi(raw, painted).anchor(doc).toString();
      book.readingAids.teardown();
      const clean = cfiFor(raw, 1, make());
      const clean2 = resolveCfi(raw, painted).anchor(doc).toString();
      return { rtAbove, painted, clean, text, clean2 };`);
    expect(r.rtAbove).toBe(true);
    expect(r.painted).toBe(r.clean);
    expect(r.text).toBe(r.clean2);
    expect(r.text.startsWith('学习中文')).toBe(true);
  });

  it('turns pages within a chapter and across chapters', async () => {
    const r = await w.run<{ cfis: string[]; indices: number[] }>(`
      await book.goTo(2);
      const cfis = [], indices = [];
      const off = book.on('relocate', (x) => { cfis.push(x.cfi); indices.push(x.section.current); });
      // A turn resolves once its relocation is reported and the renderer takes turns again.
      await book.next();
      await book.next();
      await book.prev();
      off();
      return { cfis, indices };`);
    expect(r.indices.every((i) => i === 2)).toBe(true);
    expect(new Set(r.cfis).size).toBeGreaterThanOrEqual(2);
    expect(r.cfis.at(-1)).toBe(r.cfis[0]);
  });

  // These open a book of their own, so they follow the tests of the book above.
  describe('positions with readings and glosses painted', () => {
    const run: RunScenario = (name, ...args) => w.run(`return await positions[args[0]](...args[1]);`, name, args);
    beforeAll(async () => {
      await w.run(`${POSITIONS_PAGE}; return await positions.open();`);
    });

    it.each([
      ['Chinese with pinyin', ZH_SECTION, ZH_CASES],
      ['English glosses and Russian stress marks', LATIN_SECTION, LATIN_CASES],
    ])(
      'gives selections, highlights and word-cursor steps in %s the positions of the unpainted text',
      async (_label, index, cases) => {
        await checkSelections(run, index, cases);
        await checkHighlights(run, index, cases.slice(0, 4));
        await checkWordSteps(run, index, 16, 3);
      },
    );

    it('reports page starts inside painted ruby as in the unpainted text, and keeps the page when painting', async () => {
      await checkPageStarts(run, ZH_SECTION, 'zh', true);
      await checkPageKept(run);
    });
  });

  // This and the next replace the book above, so they come last.
  it('maps a click on a scaled fixed-layout page to the word and zone under it', async () => {
    // A 1000×750 page fitted into a 400×300 container is shown at 0.4.
    const at = await w.run<{ x: number; y: number }>(`
      book.destroy();
      const container = freshContainer(400, 300);
      container.style.left = '50px';
      container.style.top = '30px';
      const docs = [];
      const fixed = await harness.engine.openBook({ container, file: fileOf(harness.fixtures.makeFixedLayoutEpub({ width: 1000, height: 750 }), 'fixed.epub'),
        manga: { dir: 'ltr', spread: 'none', zoom: 'fit-page' }, onSectionLoad: (doc) => docs.push(doc) });
      globalThis.book = fixed;
      const doc = await until(() => {
        const d = docs.at(-1);
        const f = d?.defaultView?.frameElement?.getBoundingClientRect();
        return f && Math.abs(f.width - 400) <= 1 && d.body?.textContent.includes('fixed') ? d : null;
      }, 'the page fitted into its container');
      const node = doc.querySelector('p').firstChild;
      const range = doc.createRange();
      range.setStart(node, node.data.indexOf('fixed'));
      range.setEnd(node, node.data.indexOf('fixed') + 5);
      const r = range.getBoundingClientRect();
      const f = doc.defaultView.frameElement.getBoundingClientRect();
      const scale = f.width / doc.defaultView.innerWidth;
      globalThis.tapped = nextEvent(fixed, 'tap');
      return { x: f.x + (r.x + r.width / 2) * scale, y: f.y + (r.y + r.height / 2) * scale };`);
    await w.click(at.x, at.y);
    const tap = await w.run<{
      text: string;
      x: number;
      y: number;
      rect: { x: number; y: number; width: number; height: number };
    }>(`return await globalThis.tapped;`);
    expect(tap.text).toBe('fixed');
    // The click lands on a whole pixel.
    expect(tap.x).toBeCloseTo((Math.round(at.x) - 50) / 400, 2);
    expect(tap.y).toBeCloseTo((Math.round(at.y) - 30) / 300, 2);
    expect(tap.rect.x).toBeLessThanOrEqual(at.x);
    expect(tap.rect.x + tap.rect.width).toBeGreaterThanOrEqual(at.x);
    expect(tap.rect.y).toBeLessThanOrEqual(at.y);
    expect(tap.rect.y + tap.rect.height).toBeGreaterThanOrEqual(at.y);
  });

  // The app serves the PDF renderer's worker, maps and fonts itself, so no
  // base URL is passed.
  it('opens a PDF with its text layer, and its positions come back to the same page', async () => {
    const r = await w.run<{
      fixed: boolean;
      layers: Record<number, string>;
      cfi: string;
      index: number;
      back: number;
      fraction: number;
    }>(`
      book.destroy();
      const docs = {};
      const pdf = await harness.engine.openBook({ container: freshContainer(800, 600), file: fileOf(harness.makePdf(), 'doc.pdf'),
        onSectionLoad: (doc, index) => { docs[index] = doc; } });
      globalThis.book = pdf;
      const layerText = (i) => docs[i]?.querySelector('.textLayer')?.textContent ?? '';
      // A page's text layer is drawn after its document loads; each is read
      // while its page is shown, as revisiting a page makes a new document.
      const shownText = (i, part) => until(() => layerText(i).includes(part) && layerText(i),
        () => part + ' in the text layers ' + JSON.stringify(Object.keys(docs).map(layerText)));
      const first = await shownText(0, 'Hello');
      const relocated = nextEvent(pdf, 'relocate');
      await pdf.goTo(1);
      const at = await relocated;
      const second = await shownText(1, 'Second');
      await pdf.goTo(0);
      await pdf.goTo(at.cfi);
      return { fixed: pdf.isFixedLayout, layers: { 0: first, 1: second }, cfi: at.cfi, index: at.section.current,
        back: pdf.getCurrentIndex(), fraction: at.fraction };`);
    expect(r.fixed).toBe(true);
    expect(r.layers[0]).toContain('Hello PDF page one');
    expect(r.layers[1]).toContain('Second page text');
    expect(r.index).toBe(1);
    expect(r.cfi).toMatch(/^epubcfi\(/);
    expect(r.back).toBe(1);
    expect(r.fraction).toBeGreaterThan(0);
  });

  // The JPEG 2000 decoder is a WebAssembly file the app serves beside the
  // worker; a grey image drawn from it proves it was found and ran.
  it('draws a JPEG 2000 image with the decoder the app serves', async () => {
    const r = await w.run<{ image: number[]; blank: number[] }>(`
      book.destroy();
      const docs = [];
      const pdf = await harness.engine.openBook({ container: freshContainer(612, 792),
        file: fileOf(harness.makePdf({ pages: [{ text: 'JPX', jpxImage: true }] }), 'doc.pdf'),
        onSectionLoad: (doc) => docs.push(doc) });
      globalThis.book = pdf;
      const canvas = await until(() => !docs[0]?.documentElement.ariaBusy
        && docs[0]?.querySelector('.textLayer .endOfContent') && docs[0].querySelector('canvas'), 'the page drawn');
      // The image covers 72..272 x 392..492 (from the top) of the 612 x 792 page.
      const pixel = (x, y) => Array.from(canvas.getContext('2d')
        .getImageData((x / 612) * canvas.width, (y / 792) * canvas.height, 1, 1).data);
      return { image: pixel(172, 442), blank: pixel(500, 700) };`);
    expect(r.blank).toEqual([255, 255, 255, 255]);
    for (const channel of r.image.slice(0, 3)) expect(channel).toBeCloseTo(128, -1);
  });
});
