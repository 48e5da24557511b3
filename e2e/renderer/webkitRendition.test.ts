// What an EPUB package says about laying out each spine item, in the real
// webview: the reading mode (rendition:flow) of the book and of single
// items, pages placed in spreads by their own spread and page-spread-*
// properties, and items whose layout differs from the book's.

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
});
