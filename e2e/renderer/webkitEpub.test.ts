// EPUB features on WebKitGTK, the engine of the real window: how
// fixed-layout pages are sized from their viewport meta and placed in
// spreads, and contents entries made of an image.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

describeWith(webkitRequirements(), 'WebKit EPUB', () => {
  beforeAll(async () => {
    w = await openWebKit();
  }, 120_000);
  afterAll(async () => w?.close());

  // A 400×300 view showing one page at a time.
  it.each<[string, string, [number, number]]>([
    ['fills the view with device-width and device-height', 'width=device-width, height=device-height', [400, 300]],
    ['keeps the first of a repeated key', 'width=500, height=250, width=1000, height=900', [400, 200]],
    ['takes one side from the view', 'width=device-width, height=600', [200, 300]],
  ])('%s', async (_, viewport, [width, height]) => {
    const r = await w.run<{ frame: [number, number]; inner: [number, number] }>(
      `
      globalThis.book?.destroy();
      const docs = [];
      const file = fileOf(harness.fixtures.makeEpub3({ fixedLayout: true, viewport: args[0] }), 'fixed.epub');
      globalThis.book = await harness.engine.openBook({ container: freshContainer(400, 300), file,
        manga: { dir: 'ltr', spread: 'none', zoom: 'fit-page' }, onSectionLoad: (doc) => docs.push(doc) });
      const frame = await until(() => {
        const f = docs[0]?.defaultView?.frameElement?.getBoundingClientRect();
        return f && f.width > 0 && f.height > 0 ? f : null;
      }, 'the first page laid out');
      const win = docs[0].defaultView;
      return { frame: [Math.round(frame.width), Math.round(frame.height)], inner: [win.innerWidth, win.innerHeight] };`,
      viewport,
    );
    expect(r.frame).toEqual([width, height]);
    // The page is laid out at the size it names, then scaled.
    expect(r.inner[0] / r.inner[1]).toBeCloseTo(width / height, 2);
  });

  // A landscape 800×400 view with the reader's spread left on "auto": 600×800
  // pages are shown at half size, side by side when they share a spread.
  it.each([
    ["the book's rendition:spread none", 'none', ''],
    ['a page marked rendition:align-x-center', 'both', 'rendition:align-x-center'],
  ])('shows one page alone and centred for %s', async (_, spread, properties) => {
    const r = await w.run<{ shown: number; centre: number }>(
      `
      globalThis.book?.destroy();
      const docs = {};
      const page = (title, props) => ({ title, body: '<p>' + title + '</p>', properties: props });
      const chapters = [page('Page One', args[1]), page('Page Two', '')];
      const file = fileOf(harness.fixtures.makeEpub3({ fixedLayout: true, spread: args[0], chapters }), 'fixed.epub');
      globalThis.book = await harness.engine.openBook({ container: freshContainer(800, 400), file,
        manga: { dir: 'ltr', spread: 'auto', zoom: 'fit-page' }, onSectionLoad: (doc, index) => { docs[index] = doc; } });
      await book.goTo(1);
      const frameOf = (doc) => doc?.defaultView?.frameElement;
      const rect = await until(() => {
        const f = frameOf(docs[1])?.getBoundingClientRect();
        return f && f.width > 0 ? f : null;
      }, 'the first page laid out');
      const shown = Object.values(docs).filter((d) => frameOf(d)?.isConnected && frameOf(d).style.display !== 'none').length;
      return { shown, centre: rect.x + rect.width / 2 };`,
      spread,
      properties,
    );
    expect(r.shown).toBe(1);
    expect(r.centre).toBeCloseTo(400, 0);
  });

  it('labels image-only entries of a navigation document with the alt text, else the title', async () => {
    const r = await w.run<{ toc: string[]; tocLabel: string | undefined }>(`
      globalThis.book?.destroy();
      const img = (attrs) => '<img src="cover.png" ' + attrs + '/>';
      const chapters = [
        { title: 'One', entry: img('alt="Chapter 1"'), body: '<p>One.</p>' },
        { title: 'Two', entry: img('title="Chapter  2"'), body: '<p>Two.</p>' },
        { title: 'Three', entry: img('alt="&lt;b&gt;Part&lt;/b&gt;"') + ' ' + img('alt="Three"'), body: '<p>Three.</p>' },
        { title: 'Four', entry: 'Plain ' + img('alt="ignored"'), body: '<p>Four.</p>' },
      ];
      const file = fileOf(harness.fixtures.makeEpub3({ chapters }), 'book.epub');
      const opened = await harness.engine.openBook({ container: freshContainer(800, 600), file });
      globalThis.book = opened;
      const relocated = nextEvent(opened, 'relocate');
      await opened.goTo(1);
      return { toc: opened.toc.map((t) => t.label), tocLabel: (await relocated).tocLabel };`);
    expect(r.toc).toEqual(['Chapter 1', 'Chapter 2', '<b>Part</b> Three', 'Plain']);
    expect(r.tocLabel).toBe('Chapter 1');
  });

  it('labels image-only NCX entries with the alt text', async () => {
    const toc = await w.run<string[]>(`
      globalThis.book?.destroy();
      const file = fileOf(harness.fixtures.makeEpub2(['<text/><img src="cover.png" alt="Erstes Bild"/>', '<text>Zweites</text>']), 'book.epub');
      const opened = await harness.engine.openBook({ container: freshContainer(800, 600), file });
      globalThis.book = opened;
      return opened.toc.map((t) => t.label);`);
    expect(toc).toEqual(['Erstes Bild', 'Zweites']);
  });

  // Short chapters, one page each, in a book whose spine names no progression.
  it("reads a book in a right-to-left language right to left when its spine leaves the direction open, and keeps its title's own language and direction", async () => {
    const r = await w.run<{
      title: { lang?: string; dir?: string };
      dir: string;
      sectionDir: string;
      start: number;
      ahead: number;
      lang: string | null;
    }>(`
      globalThis.book?.destroy();
      const docs = {};
      const chapters = ['الأول', 'الثاني', 'الثالث'].map((t) => ({ title: t, body: '<p>الفصل ' + t + '.</p>' }));
      const file = fileOf(harness.fixtures.makeEpub3({ lang: 'ar', sectionLang: null, chapters,
        title: 'كتاب', titleAttributes: 'xml:lang="ar" dir="rtl"' }), 'book.epub');
      globalThis.book = await harness.engine.openBook({ container: freshContainer(600, 400), file,
        onSectionLoad: (doc, index) => { docs[index] = doc; } });
      await book.goTo(1);
      const start = book.getCurrentIndex();
      await book.goLeft();
      return { title: { lang: book.metadata.titleLang, dir: book.metadata.titleDir }, dir: book.dir, sectionDir: docs[1].documentElement.getAttribute('dir'), start,
        ahead: book.getCurrentIndex(), lang: docs[1].documentElement.getAttribute('lang') };`);
    expect(r).toEqual({
      title: { lang: 'ar', dir: 'rtl' },
      dir: 'rtl',
      sectionDir: 'rtl',
      start: 1,
      ahead: 2,
      lang: 'ar',
    });
  });
});
