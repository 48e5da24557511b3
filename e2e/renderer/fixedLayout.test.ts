// Fixed-layout books in a real browser: PDF pages with their layers and
// snapshots, comic pages with their boxes, and pointer input on pages shown
// scaled.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Request, Worker } from 'playwright-core';
import { openHarness, type HarnessPage } from './lib/chromium';
import { OTHER_PDF_BASE } from './lib/server';

/* eslint-disable @typescript-eslint/no-explicit-any */
declare const harness: any;
declare const fileOf: (bytes: Uint8Array, name: string, type?: string) => File;
declare const freshContainer: (w?: number, h?: number) => HTMLElement;
declare const until: <T>(probe: () => T | Promise<T>, what: string, timeoutMs?: number) => Promise<T>;
declare const nextEvent: (book: unknown, name: string) => Promise<unknown>;

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
});
afterAll(async () => h?.close());

describe('PDF', () => {
  it('renders pages with text and image boxes, and captures them', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, makePdf } = harness;
      const container = freshContainer(800, 600);
      const book = await engine.openBook({ container, file: fileOf(makePdf(), 'doc.pdf'), pdfBaseUrl: '/pdfjs/' });
      const pages = await until(() => {
        const p = book.getVisiblePdfPages();
        return p.length && p[0].spans.length && p[0].images.length ? p : null;
      }, 'the first page with its text and image boxes');
      const page = pages[0];
      const image = await book.getPdfPageImage(page.key);
      const crop = await book.getPdfPageRegionImage(page.key, { x: 0.1, y: 0.1, w: 0.5, h: 0.5 });
      const emptyCrop = await book.getPdfPageRegionImage(page.key, { x: 0.1, y: 0.1, w: 0, h: 0.5 });
      await book.goTo(2);
      const blank = await until(() => {
        const p = book.getVisiblePdfPages();
        // Both pages of the spread: the second can arrive a moment later.
        const keyed = p.filter((x: { key: string }) => !x.key.startsWith('pdf:idx:'));
        return book.getCurrentIndex() === 2 && p.length === 2 && keyed.length === 1 ? p : null;
      }, 'both pages of the second spread, one of them with text');
      const result = {
        fixed: book.isFixedLayout,
        toc: book.toc.map((t: { label: string }) => t.label),
        key: page.key,
        text: page.spans.map((s: { text: string }) => s.text).join(''),
        images: page.images,
        size: [page.width, page.height],
        image: image?.type,
        crop: crop?.type,
        emptyCrop,
        blankKeys: blank.map((p: { key: string }) => p.key),
        cover: (await book.getCover())?.type,
        blocks: await book.extractSectionBlocks(0),
        word: book.selectReadingWord(),
      };
      book.destroy();
      return result;
    });
    expect(r.fixed).toBe(true);
    expect(r.toc).toEqual(['Start', 'Chapter Two']);
    expect(r.key).toMatch(/^pdf:[0-9a-z]+$/);
    expect(r.text).toContain('Hello PDF page one');
    expect(r.images).toHaveLength(1);
    expect(r.images[0].x).toBeCloseTo(72 / 612, 3);
    expect(r.images[0].w).toBeCloseTo(200 / 612, 3);
    expect(r.images[0].y).toBeCloseTo((792 - 600) / 792, 3);
    expect(r.size[0]).toBeGreaterThan(100);
    expect([r.image, r.crop, r.emptyCrop]).toEqual(['image/png', 'image/png', null]);
    // Pages two and three share a spread; the one without text is keyed by the section index.
    expect(r.blankKeys).toContain('pdf:idx:2');
    expect(r.blankKeys.filter((k: string) => k !== 'pdf:idx:2')).toEqual([expect.stringMatching(/^pdf:[0-9a-z]+$/)]);
    expect(r.cover).toBe('image/png');
    expect(r.blocks).toEqual([]);
    expect(r.word).toBeNull();
  });

  it("takes each document's worker and layer styles from the base it was opened with, the app's by default", async () => {
    const fetched: string[] = [];
    const onRequest = (r: Request) => void fetched.push(new URL(r.url()).pathname);
    const onWorker = (w: Worker) => void fetched.push(new URL(w.url()).pathname);
    h.page.on('request', onRequest);
    h.page.on('worker', onWorker);
    try {
      await h.page.evaluate(async (other) => {
        const { engine, makePdf } = harness;
        for (const pdfBaseUrl of [other, undefined]) {
          const book = await engine.openBook({
            container: freshContainer(800, 600),
            file: fileOf(makePdf(), 'doc.pdf'),
            pdfBaseUrl,
          });
          book.destroy();
        }
      }, OTHER_PDF_BASE);
    } finally {
      h.page.off('request', onRequest);
      h.page.off('worker', onWorker);
    }
    const resources = ['pdf.worker.mjs', 'text_layer_builder.css', 'annotation_layer_builder.css'];
    const served = (base: string) => resources.map((name) => base + name);
    // A worker's script is seen both as a request and as the worker.
    const used = new Set(fetched.filter((p) => resources.some((name) => p.endsWith(`/${name}`))));
    expect([...used].sort()).toEqual([...served(OTHER_PDF_BASE), ...served('/pdfjs/')].sort());
  });

  it('follows outline entries, named destinations included', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, makePdf } = harness;
      const book = await engine.openBook({ container: freshContainer(800, 600), file: fileOf(makePdf(), 'doc.pdf') });
      await book.goTo(book.toc[1].href);
      const named = book.getCurrentIndex();
      await book.goTo('{broken');
      const afterBroken = book.getCurrentIndex();
      book.destroy();
      return { named, afterBroken };
    });
    expect(r).toEqual({ named: 1, afterBroken: 1 });
  });
});

describe('PDF pages drawn again', () => {
  it('keeps the image boxes of a page shown again', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, makePdf } = harness;
      const docs: Record<number, Document> = {};
      const pdf = makePdf({ pages: [{ text: 'One', image: true }, { text: 'Two' }] });
      const book = await engine.openBook({
        container: freshContainer(800, 600),
        file: fileOf(pdf, 'doc.pdf'),
        manga: { dir: 'ltr', spread: 'none', zoom: 'fit-page' },
        onSectionLoad: (doc: Document, index: number) => (docs[index] = doc),
      });
      const boxesOf = async (what: string) =>
        (await until(() => book.getVisiblePdfPages()[0]?.images.length && book.getVisiblePdfPages()[0], what)).images;
      const first = await boxesOf('the first page with its image boxes');
      const firstDoc = docs[0];
      await book.goTo(1);
      await book.goTo(0);
      const again = await until(
        () => docs[0] !== firstDoc && docs[0]?.querySelector('#canvas canvas') && !docs[0].documentElement.ariaBusy,
        'the first page drawn again in a new document',
      );
      const result = { first, again: again && book.getVisiblePdfPages()[0]?.images };
      book.destroy();
      return result;
    });
    expect(r.first).toHaveLength(1);
    expect(r.again).toEqual(r.first);
  });

  it('draws one text layer however quickly the page is resized and zoomed', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, makePdf } = harness;
      const docs: Document[] = [];
      const container = freshContainer(800, 600);
      const book = await engine.openBook({
        container,
        file: fileOf(makePdf({ pages: [{ text: 'Hello PDF page one' }] }), 'doc.pdf'),
        manga: { dir: 'ltr', spread: 'none', zoom: 'fit-page' },
        onSectionLoad: (doc: Document) => docs.push(doc),
      });
      const doc = (await until(
        () => docs[0]?.querySelector('.textLayer .endOfContent') && docs[0],
        'the page drawn',
      )) as Document;
      // The most text layers' ends ever present at once.
      let most = 0;
      const layer = doc.querySelector('.textLayer') as HTMLElement;
      const watch = new MutationObserver(() => {
        most = Math.max(most, layer.querySelectorAll('.endOfContent').length);
      });
      watch.observe(layer, { childList: true });
      for (const width of [700, 560, 620]) {
        container.style.width = `${width}px`;
        await new Promise((ok) => requestAnimationFrame(ok));
      }
      // Each zoom change asks for the page at once, while the one before is still being drawn.
      for (const zoom of ['fit-width', 'fit-page', 'fit-width']) {
        await book.setMangaLayout({ dir: 'ltr', spread: 'none', zoom });
      }
      const frame = doc.defaultView?.frameElement as HTMLElement;
      await until(
        () =>
          !doc.documentElement.ariaBusy &&
          layer.querySelector('.endOfContent') &&
          Math.abs(
            (doc.querySelector('canvas')?.getBoundingClientRect().width ?? 0) - frame.getBoundingClientRect().width,
          ) < 1,
        'the page drawn at its last size',
      );
      watch.disconnect();
      const result = {
        most,
        ends: layer.querySelectorAll('.endOfContent').length,
        text: Array.from(layer.querySelectorAll('span'), (s) => s.textContent).join('|'),
        canvases: doc.querySelectorAll('#canvas canvas').length,
      };
      book.destroy();
      return result;
    });
    expect(r).toEqual({ most: 1, ends: 1, text: 'Hello PDF page one', canvases: 1 });
  });

  it('follows a link to a destination inside the document', async () => {
    const at = await h.page.evaluate(async () => {
      const { engine, makePdf } = harness;
      const docs: Document[] = [];
      const pdf = makePdf({
        pages: [{ text: 'Go to two', linkToDestination: 'chap2' }, { text: 'Two' }, { text: 'Three' }],
      });
      const book = await engine.openBook({
        container: freshContainer(800, 600),
        file: fileOf(pdf, 'doc.pdf'),
        manga: { dir: 'ltr', spread: 'none', zoom: 'fit-page' },
        onSectionLoad: (doc: Document) => docs.push(doc),
      });
      (globalThis as any).book = book;
      const link = (await until(
        () => docs[0]?.querySelector('.annotationLayer a[href]'),
        'the link drawn on the first page',
      )) as HTMLElement;
      const r = link.getBoundingClientRect();
      const f = link.ownerDocument.defaultView!.frameElement!.getBoundingClientRect();
      (globalThis as any).relocated = nextEvent(book, 'relocate');
      return { x: f.x + r.x + r.width / 2, y: f.y + r.y + r.height / 2 };
    });
    const href = await bookEvent<string>('link', () => h.page.mouse.click(at.x, at.y));
    const r = await h.page.evaluate(async () => {
      const { book, relocated } = globalThis as any;
      const at = await relocated;
      const result = { index: book.getCurrentIndex(), relocated: at.section.current };
      book.destroy();
      return result;
    });
    expect(href).toBe('"chap2"');
    expect(r).toEqual({ index: 1, relocated: 1 });
  });

  it('decodes JPEG 2000 images', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, makePdf } = harness;
      const docs: Document[] = [];
      const book = await engine.openBook({
        container: freshContainer(612, 792),
        file: fileOf(makePdf({ pages: [{ text: 'JPX', jpxImage: true }] }), 'doc.pdf'),
        onSectionLoad: (doc: Document) => docs.push(doc),
      });
      const canvas = (await until(
        () =>
          !docs[0]?.documentElement.ariaBusy &&
          docs[0]?.querySelector('.textLayer .endOfContent') &&
          docs[0].querySelector('canvas'),
        'the page drawn',
      )) as HTMLCanvasElement;
      // The image fills 72..272 × 392..492 (from the top) of the 612 × 792 page; read its middle and a blank spot.
      const pixel = (x: number, y: number) =>
        Array.from(
          canvas.getContext('2d')!.getImageData((x / 612) * canvas.width, (y / 792) * canvas.height, 1, 1).data,
        );
      const result = { image: pixel(172, 442), blank: pixel(500, 700) };
      book.destroy();
      return result;
    });
    expect(r.blank).toEqual([255, 255, 255, 255]);
    for (const channel of r.image.slice(0, 3)) expect(channel).toBeCloseTo(128, -1);
  });

  it('fetches the layer styles again for a page drawn after a failed fetch', async () => {
    let failed = 0;
    const pattern = `**${OTHER_PDF_BASE}text_layer_builder.css`;
    await h.page.route(pattern, (route) => (failed++ ? route.continue() : route.fulfill({ status: 503, body: '' })));
    try {
      const position = await h.page.evaluate(async (base) => {
        const { engine, makePdf } = harness;
        const docs: Document[] = [];
        const book = await engine.openBook({
          container: freshContainer(800, 600),
          file: fileOf(makePdf(), 'doc.pdf'),
          pdfBaseUrl: base,
          onSectionLoad: (doc: Document) => docs.push(doc),
        });
        // The text layer's own rules place it over the canvas.
        const styled = await until(() => {
          const layer = docs.at(-1)?.querySelector('.textLayer');
          return layer && getComputedStyle(layer).position === 'absolute' ? getComputedStyle(layer).position : null;
        }, 'a text layer styled by its rules');
        book.destroy();
        return styled;
      }, OTHER_PDF_BASE);
      expect(failed).toBeGreaterThan(1);
      expect(position).toBe('absolute');
    } finally {
      await h.page.unroute(pattern);
    }
  });
});

describe('pre-paginated EPUB', () => {
  it('is shown page by page under the section policy, without layout config or text tools', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, fixtures } = harness;
      const docs: Document[] = [];
      const book = await engine.openBook({
        container: freshContainer(800, 600),
        file: fileOf(fixtures.makeFixedLayoutEpub(), 'fixed.epub'),
        config: { fontSizePx: 40 },
        onSectionLoad: (doc: Document) => docs.push(doc),
      });
      book.setConfig({ fontSizePx: 50 });
      const result = {
        fixed: book.isFixedLayout,
        index: book.getCurrentIndex(),
        policies: docs.map((d) => d.querySelector('meta[http-equiv="Content-Security-Policy"]') !== null),
        styled: docs.some((d) => (d.documentElement.getAttribute('style') ?? '').includes('font-size')),
        blocks: await book.extractSectionBlocks(1),
        word: book.stepWordCursor(1),
      };
      book.destroy();
      return result;
    });
    expect(r.fixed).toBe(true);
    expect(r.index).toBe(1);
    expect(r.policies.length).toBeGreaterThan(0);
    expect(r.policies.every(Boolean)).toBe(true);
    expect(r.styled).toBe(false);
    expect(r.blocks).toEqual([]);
    expect(r.word).toBeNull();
  });
});

describe('comics', () => {
  it('reports page boxes and images, sorted by name', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, fixtures } = harness;
      const container = freshContainer(800, 600);
      const book = await engine.openBook({
        container,
        file: fileOf(fixtures.makeCbz(3), 'comic.cbz'),
        manga: { dir: 'rtl', spread: 'none', zoom: 'fit-page' },
      });
      const rects = await until(() => {
        const x = book.getComicPageRects();
        return x.length && x[0].rect.width > 0 ? x : null;
      }, 'the first comic page laid out');
      const visible = await book.getVisibleComicPages();
      const blobs = await book.getComicPageBlobs();
      const current = await book.getCurrentPageImage();
      const dir = book.dir;
      await book.setMangaLayout({ dir: 'ltr', spread: 'none', zoom: 'fit-width' });
      const afterIndex = book.getCurrentIndex();
      const result = {
        rects: rects.length,
        ratio: rects[0].rect.height / rects[0].rect.width,
        visible: visible.map((v: { blob: Blob }) => v.blob.type),
        blobs: blobs.length,
        current: current?.type,
        dir,
        afterIndex,
        word: book.selectReadingWord(),
        blocks: await book.cfisForSection(0, [{ blockIndex: 0, start: 0, end: 1 }]),
      };
      book.destroy();
      return result;
    });
    expect(r.rects).toBe(1);
    expect(r.ratio).toBeCloseTo(1.5, 1);
    expect(r.visible).toEqual(['image/png']);
    expect(r.blobs).toBe(3);
    expect(r.current).toBe('image/png');
    expect(r.dir).toBe('rtl');
    expect(r.afterIndex).toBe(0);
    expect(r.word).toBeNull();
    expect(r.blocks).toEqual([null]);
  });

  it('takes pages of any extension case in numbered order, with the ComicInfo metadata', async () => {
    const r = await h.page.evaluate(async () => {
      const { engine, fixtures } = harness;
      // Each page is as wide as ten times its number, so the page shown tells which it is.
      const page = (n: number) => fixtures.makePng(n * 10, 40, [200, 60, 60]);
      const info = `<ComicInfo><Title>Night &amp; Day</Title><Series>Watch</Series><Number>3</Number>
        <Writer>Ann Writer</Writer><Year>2021</Year><Month>3</Month><Genre>Noir</Genre></ComicInfo>`;
      const zip = fixtures.writeZip([
        { name: 'p10.png', data: page(10) },
        { name: 'p2.PNG', data: page(2) },
        { name: 'P1.Png', data: page(1) },
        { name: 'meta/ComicInfo.xml', data: info },
      ]);
      const docs: Document[] = [];
      const book = await engine.openBook({
        container: freshContainer(800, 600),
        file: fileOf(zip, 'comic.cbz'),
        onSectionLoad: (doc: Document) => docs.push(doc),
      });
      const first = await until(() => docs[0]?.querySelector('img')?.naturalWidth, 'the first page image');
      const result = { first, toc: book.toc.map((t: { label: string }) => t.label), metadata: book.metadata };
      book.destroy();
      return result;
    });
    expect(r.first).toBe(10);
    expect(r.toc).toEqual(['P1.Png', 'p2.PNG', 'p10.png']);
    expect(r.metadata).toEqual({
      title: 'Night & Day',
      author: 'Ann Writer',
      seriesName: 'Watch',
      seriesIndex: 3,
      publishedDate: '2021-03',
      subjects: ['Noir'],
    });
  });
});

/** Waits in the page for the next `event` of `globalThis.book`, around `act`, and returns its payload. */
async function bookEvent<T>(event: string, act: () => Promise<void>): Promise<T> {
  await h.page.evaluate((event) => {
    (globalThis as any).awaited = nextEvent((globalThis as any).book, event);
  }, event);
  await act();
  return h.page.evaluate(() => (globalThis as any).awaited);
}

describe('pointer on scaled pages', () => {
  // Each page is sized so that fitting it into its container scales it by
  // `scale`; the container sits away from the window's corner.
  const KINDS = ['fixed-layout EPUB', 'comic', 'PDF'] as const;
  const SCALES = [
    { scale: 0.4, page: [1000, 750], container: [400, 300] },
    { scale: 1.5, page: [400, 300], container: [600, 450] },
  ] as const;
  const cases = KINDS.flatMap((kind) => SCALES.map((s) => ({ kind, ...s })));

  it.each(cases)('maps taps and selections on a $kind page at scale $scale', async ({ kind, page, container }) => {
    const at = await h.page.evaluate(
      async ({ kind, page, container }) => {
        const { engine, fixtures, makePdf } = harness;
        const [width, height] = page;
        const box = freshContainer(container[0], container[1]);
        box.style.left = '50px';
        box.style.top = '30px';
        const file =
          kind === 'comic'
            ? fileOf(
                fixtures.writeZip([{ name: 'p1.png', data: fixtures.makePng(width, height, [40, 90, 160]) }]),
                'c.cbz',
              )
            : kind === 'PDF'
              ? fileOf(makePdf({ size: [width, height], pages: [{ text: 'Hello PDF page one' }] }), 'doc.pdf')
              : fileOf(fixtures.makeFixedLayoutEpub({ width, height }), 'fixed.epub');
        const docs: Document[] = [];
        const book = await engine.openBook({
          container: box,
          file,
          manga: { dir: 'ltr', spread: 'none', zoom: 'fit-page' },
          onSectionLoad: (doc: Document) => docs.push(doc),
        });
        (globalThis as any).book = book;
        const word = kind === 'PDF' ? 'PDF' : kind === 'comic' ? null : 'fixed';
        // The page is ready once its frame has its fitted size and, with text, the text is there.
        const doc = (await until(() => {
          const d = docs.at(-1);
          const frame = d?.defaultView?.frameElement?.getBoundingClientRect();
          if (!d || !frame || Math.abs(frame.width - container[0]) > 1) return null;
          if (word && !d.body?.textContent?.includes(word)) return null;
          return d;
        }, `the ${kind} page fitted into its container`)) as Document;
        const frame = doc.defaultView!.frameElement!.getBoundingClientRect();
        if (!word) return { x: frame.x + frame.width * 0.8, y: frame.y + frame.height * 0.5, word };
        // Where the word shows on screen: its box in the page, scaled with the frame.
        const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
        let node = walker.nextNode() as Text | null;
        while (node && !node.data.includes(word)) node = walker.nextNode() as Text | null;
        const range = doc.createRange();
        range.setStart(node!, node!.data.indexOf(word));
        range.setEnd(node!, node!.data.indexOf(word) + word.length);
        const r = range.getBoundingClientRect();
        const scale = frame.width / doc.defaultView!.innerWidth;
        return { x: frame.x + (r.x + r.width / 2) * scale, y: frame.y + (r.y + r.height / 2) * scale, word };
      },
      { kind, page, container },
    );
    const box = { x: 50, y: 30, width: container[0], height: container[1] };
    const contains = (rect: { x: number; y: number; width: number; height: number }) =>
      at.x >= rect.x - 1 && at.x <= rect.x + rect.width + 1 && at.y >= rect.y - 1 && at.y <= rect.y + rect.height + 1;

    const tap = await bookEvent<any>('tap', () => h.page.mouse.click(at.x, at.y));
    expect(tap.x).toBeCloseTo((at.x - box.x) / box.width, 2);
    expect(tap.y).toBeCloseTo((at.y - box.y) / box.height, 2);
    expect(tap.zone).toBe(tap.x < 0.375 ? 'left' : tap.x > 0.625 ? 'right' : 'center');
    if (at.word) {
      expect(tap.text).toBe(at.word);
      expect(contains(tap.rect), `tap box ${JSON.stringify(tap.rect)} holds ${at.x},${at.y}`).toBe(true);
      // A double click selects the word under it.
      const selection = await bookEvent<any>('selection', () => h.page.mouse.dblclick(at.x, at.y));
      expect(selection.text).toBe(at.word);
      expect(contains(selection.rect), `selection box ${JSON.stringify(selection.rect)} holds ${at.x},${at.y}`).toBe(
        true,
      );
    }
    await h.page.evaluate(() => (globalThis as any).book.destroy());
  });
});
