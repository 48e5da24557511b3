// What an EPUB package says about laying out each spine item, in the real
// webview: the reading mode (rendition:flow) of the book and of single
// items, pages placed in spreads by their own spread and page-spread-*
// properties (and text kept to one column by spread none), and items whose
// layout differs from the book's.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

// Opens `makeEpub3(args[0])` in a view of args[1] × args[2] with `args[3]` as
// further options, keeping each section's document by index.
const OPEN = `
  globalThis.book?.destroy();
  const [epub, width, height, more] = args;
  const docs = {};
  const container = freshContainer(width, height);
  globalThis.book = await harness.engine.openBook({ container, ...more,
    file: fileOf(harness.fixtures.makeEpub3(epub), 'rendition.epub'),
    onSectionLoad: (doc, index) => { docs[index] = doc; } });
  globalThis.opened = { container, docs,
    flow: () => container.querySelector('foliate-paginator')?.getAttribute('flow'),
    // Sections whose page is on screen now, in index order.
    shown: () => Object.keys(docs).map(Number).filter((i) => {
      const frame = docs[i]?.defaultView?.frameElement;
      const box = frame?.isConnected ? frame.getBoundingClientRect() : null;
      return !!box && box.width > 0 && box.height > 0 && frame.checkVisibility();
    }),
    show: async (index) => {
      await book.goTo(index);
      const doc = await until(() => docs[index]?.defaultView?.frameElement?.isConnected && docs[index], 'section ' + index);
      await until(() => doc.readyState === 'complete', 'section ' + index + ' to finish loading');
      return doc;
    } };
`;

const chapter = (title: string, properties = '', paragraphs = 1) => ({
  title,
  properties,
  body: Array.from({ length: paragraphs }, (_, i) => `<p>${title}, paragraph ${i + 1} of a page of text.</p>`).join(''),
});

describeWith(webkitRequirements(), 'EPUB rendition properties in WebKit', () => {
  beforeAll(async () => {
    w = await openWebKit();
  }, 120_000);
  afterAll(async () => w?.close());

  it('follows the flow the book and its items ask for until the reader chooses one', async () => {
    const epub = {
      renditionMeta: '<meta property="rendition:flow">scrolled-doc</meta>',
      chapters: [chapter('One'), chapter('Two', 'rendition:flow-paginated'), chapter('Three', 'rendition:flow-auto')],
    };
    const r = await w.run<Record<string, unknown>>(
      `${OPEN}
      const out = { asked: [book.requestedFlow(), book.requestedFlow(1), book.requestedFlow(2), book.requestedFlow(3)] };
      // The flow on the renderer and the columns the section was laid out in.
      const at = async (index) => {
        const doc = await opened.show(index);
        return [opened.flow(), doc.documentElement.style.getPropertyValue('column-width')];
      };
      out.first = await at(1);
      out.own = await at(2);
      out.back = await at(3);
      await book.setConfig({ flow: 'paginated' });
      out.chosen = await at(1);
      return out;`,
      epub,
      800,
      600,
      {},
    );
    expect(r.asked).toEqual(['scrolled', 'scrolled', 'paginated', 'scrolled']);
    expect(r.first).toEqual(['scrolled', 'auto']);
    expect(r.own).toEqual(['paginated', expect.stringMatching(/^\d+px$/)]);
    expect(r.back).toEqual(['scrolled', 'auto']);
    expect(r.chosen).toEqual(['paginated', expect.stringMatching(/^\d+px$/)]);
  });

  it("keeps the caller's flow over the book's from the start", async () => {
    const epub = {
      renditionMeta: '<meta property="rendition:flow">scrolled-continuous</meta>',
      chapters: [chapter('One', 'rendition:flow-scrolled-doc'), chapter('Two')],
    };
    const r = await w.run<unknown[]>(
      `${OPEN}
      await opened.show(1);
      const first = opened.flow();
      await opened.show(2);
      return [first, opened.flow(), book.requestedFlow(1)];`,
      epub,
      800,
      600,
      { config: { flow: 'paginated' } },
    );
    expect(r).toEqual(['paginated', 'paginated', 'scrolled']);
  });

  // A 1100×600 view, wide enough for two columns of text.
  it.each([
    ['sets a section of its own spread none in one column', {}, [2, 1, 2]],
    ["keeps the caller's column count", { config: { maxColumnCount: 2 } }, [2, 2, 2]],
  ])('%s', async (_, more, columns) => {
    const epub = { chapters: [chapter('One'), chapter('Two', 'rendition:spread-none'), chapter('Three')] };
    const r = await w.run<number[]>(
      `${OPEN}
      const paginator = opened.container.querySelector('foliate-paginator');
      const out = [];
      for (const i of [1, 2, 3]) {
        await opened.show(i);
        out.push(paginator.columnCount);
      }
      return out;`,
      epub,
      1100,
      600,
      more,
    );
    expect(r).toEqual(columns);
  });

  // A landscape 800×400 view with the reader's spread on "auto": which
  // sections share the screen when each is gone to. Section 0 is the cover.
  it.each<[string, string, string[], number[][]]>([
    [
      'spreads only the pages that ask for it in a book of spread none',
      'none',
      ['rendition:spread-both page-spread-left', 'rendition:spread-both', '', 'rendition:spread-both'],
      [[0], [1, 2], [1, 2], [3], [4]],
    ],
    [
      'shows alone the pages of their own spread none or asking for the centre',
      'auto',
      ['page-spread-center', 'page-spread-left', 'rendition:spread-none', 'rendition:page-spread-left', ''],
      [[0], [1], [2], [3], [4, 5], [4, 5]],
    ],
  ])('%s', async (_, spread, properties, groups) => {
    const epub = {
      fixedLayout: true,
      spread,
      chapters: properties.map((p, i) => chapter(`Page ${i + 1}`, p)),
    };
    const shown = await w.run<number[][]>(
      `${OPEN}
      const out = [];
      for (let i = 0; i <= args[4]; i++) {
        await opened.show(i);
        out.push(await until(() => {
          const now = opened.shown();
          return now.includes(i) ? now : null;
        }, 'page ' + i + ' on screen'));
      }
      return out;`,
      epub,
      800,
      400,
      { manga: { dir: 'ltr', spread: 'auto', zoom: 'fit-page' } },
      properties.length,
    );
    expect(shown).toEqual(groups);
  });

  it('reflows an item of a fixed-layout book over the whole view, scrolling through its text', async () => {
    const epub = {
      fixedLayout: true,
      spread: 'auto',
      chapters: [chapter('Fixed'), chapter('Flowing', 'rendition:layout-reflowable', 60), chapter('Fixed again')],
    };
    const r = await w.run<Record<string, unknown>>(
      `${OPEN}
      const doc = await opened.show(2);
      const frame = await until(() => {
        const box = doc.defaultView.frameElement.getBoundingClientRect();
        return box.width > 0 ? box : null;
      }, 'the flowing page laid out');
      const root = doc.scrollingElement;
      root.scrollTop = 300;
      const p = doc.querySelector('p').getBoundingClientRect();
      return { frame: [Math.round(frame.width), Math.round(frame.height)], shown: opened.shown(),
        scroll: [root.scrollHeight > root.clientHeight * 3, root.scrollTop], textWidth: Math.round(p.width) };`,
      epub,
      800,
      400,
      { manga: { dir: 'ltr', spread: 'auto', zoom: 'fit-page' } },
    );
    expect(r.frame).toEqual([800, 400]);
    expect(r.shown).toEqual([2]);
    expect(r.scroll).toEqual([true, 300]);
    expect(r.textWidth).toBeLessThanOrEqual(720);
    expect(r.textWidth).toBeGreaterThan(600);
  });

  // A 600×800 page whose last line sits at its foot, in a reflowable book
  // with large text, shown in an 800×600 view: as one page of two columns,
  // or in the scrolled strip 720 px wide.
  it.each(['paginated', 'scrolled'])('fits a pre-paginated item of a reflowable book on one page, %s', async (flow) => {
    const fixed = {
      title: 'Plate',
      properties: 'rendition:layout-pre-paginated',
      head: '<meta name="viewport" content="width=600, height=800"/>',
      body:
        '<div style="position:absolute;left:0;top:0;width:600px;height:800px;background:#cde"></div>' +
        '<img src="cover.png" alt="" style="position:absolute;left:0;top:0;width:600px;height:700px"/>' +
        '<p id="foot" style="position:absolute;left:0;top:760px;margin:0;font-size:20px">The foot of the plate.</p>',
    };
    const r = await w.run<Record<string, number | boolean | string | null>>(
      `${OPEN}
      const doc = await opened.show(2);
      const paginator = opened.container.querySelector('foliate-paginator');
      const root = doc.documentElement.style;
      // The room the paginator gives a page: a column, or the strip's width and the view's height.
      const room = paginator.scrolled
        ? { width: parseFloat(doc.body.style.maxWidth), height: 600 }
        : { width: parseFloat(root.columnWidth), height: parseFloat(root.height) };
      // WebKit gives the boxes of a zoomed element in its own, unzoomed
      // pixels; hit testing tells where it is drawn.
      const drawn = (el) => {
        const z = parseFloat(doc.defaultView.getComputedStyle(doc.body).zoom) || 1;
        const b = el.getBoundingClientRect();
        return { left: b.left * z, top: b.top * z, right: b.right * z, bottom: b.bottom * z, width: b.width * z, height: b.height * z };
      };
      const body = await until(() => {
        const box = drawn(doc.body);
        return Math.abs(box.width / box.height - 0.75) < 0.01 && box.width <= room.width + 0.5 && box.height <= room.height + 0.5 ? box : null;
      }, 'the plate fitted');
      const foot = drawn(doc.getElementById('foot'));
      const hit = doc.elementFromPoint(foot.left + 5, (foot.top + foot.bottom) / 2)?.id;
      const img = drawn(doc.querySelector('img'));
      const ownFont = doc.defaultView.getComputedStyle(doc.documentElement).fontSize;
      // Laid out anew in one column as wide as the view: the page grows to the view's height.
      let refitted = null;
      if (!paginator.scrolled) {
        await book.setConfig({ maxColumnCount: 1 });
        refitted = await until(() => {
          const box = drawn(doc.body);
          return Math.abs(box.height - parseFloat(root.height)) < 1 ? drawn(doc.querySelector('img')).height / box.height : null;
        }, 'the plate fitted to one column');
      }
      const pages = paginator.scrolled ? null : paginator.pages - 2;
      const text = await opened.show(3);
      return {
        pages,
        refitted,
        fills: Math.max(body.width / room.width, body.height / room.height),
        footInside: foot.bottom <= body.bottom + 0.5 && foot.top > body.top + body.height * 0.9 && hit === 'foot',
        img: img.height / body.height,
        ownFont,
        textFont: text.defaultView.getComputedStyle(text.documentElement).fontSize,
      };`,
      { chapters: [chapter('Before'), fixed, chapter('After', '', 3)] },
      800,
      600,
      { config: { flow, fontSizePx: 30 } },
    );
    expect(r.pages).toBe(flow === 'paginated' ? 1 : null);
    expect(r.fills).toBeCloseTo(1, 2);
    expect(r.footInside).toBe(true);
    expect(r.img).toBeCloseTo(700 / 800, 2);
    if (flow === 'paginated') expect(r.refitted).toBeCloseTo(700 / 800, 2);
    expect(r.ownFont).not.toBe('30px');
    expect(r.textFont).toBe('30px');
  });
});
