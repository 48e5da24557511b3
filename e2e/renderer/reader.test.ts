// A visible book in a real browser: positioning, the section policy, the
// style sheet, page turns, taps with the word under the pointer, bridges and
// positions that ignore what the bridges paint.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openHarness, type HarnessPage } from './lib/chromium';

/* eslint-disable @typescript-eslint/no-explicit-any */
declare const harness: any;
declare const fileOf: (bytes: Uint8Array, name: string, type?: string) => File;
declare const freshContainer: (w?: number, h?: number) => HTMLElement;
declare const until: <T>(probe: () => T | Promise<T>, what: string, timeoutMs?: number) => Promise<T>;
declare const nextEvent: (book: unknown, name: string) => Promise<unknown>;

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
  await h.page.evaluate(async () => {
    const container = freshContainer(800, 600);
    const docs: Record<number, Document> = {};
    const book = await harness.engine.openBook({
      container,
      file: fileOf(harness.fixtures.makeEpub3(), 'book.epub'),
      config: { fontSizePx: 20 },
      onSectionLoad: (doc: Document, index: number) => (docs[index] = doc),
      openExternal: (href: string) => (globalThis as any).opened.push(href),
    });
    (globalThis as any).opened = [];
    (globalThis as any).currentDoc = () => docs[book.getCurrentIndex()];
    (globalThis as any).book = book;
    (globalThis as any).taps = [];
    (globalThis as any).selections = [];
    book.on('tap', (t: unknown) => (globalThis as any).taps.push(t));
    book.on('selection', (s: unknown) => (globalThis as any).selections.push(s));
  });
});
afterAll(async () => h?.close());

/** Resolves once the open book has emitted `event`, listening from before `act` runs. */
async function awaitBookEvent(event: string, act: () => Promise<void>): Promise<void> {
  await h.page.evaluate((event) => {
    (globalThis as any).awaited = nextEvent((globalThis as any).book, event);
  }, event);
  await act();
  await h.page.evaluate(() => (globalThis as any).awaited);
}

describe('opening', () => {
  it('lands on the body text, not the cover, with the policy and style sheet in force', async () => {
    const r = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      const doc: Document = (globalThis as any).currentDoc();
      return {
        index: book.getCurrentIndex(),
        scriptRan: (globalThis as any).__ovraBookScriptRan ?? false,
        csp: doc.querySelector('meta[http-equiv="Content-Security-Policy"]')?.getAttribute('content') ?? '',
        fontSize: getComputedStyle(doc.documentElement).fontSize,
        sectionFractions: book.sectionFractions,
        toc: book.toc.map((t: { label: string }) => t.label),
      };
    });
    expect(r.index).toBe(1);
    expect(r.scriptRan).toBe(false);
    expect(r.csp).toContain("script-src 'none'");
    expect(r.fontSize).toBe('20px');
    expect(r.toc).toEqual(['Chapter One', 'Chapter Two']);
    expect(r.sectionFractions[0]).toBe(0);
  });

  it('runs no book script, even when the settings ask for scripts', async () => {
    const ran = await h.page.evaluate(async () => {
      const container = document.createElement('div');
      container.style.cssText = 'width:400px;height:300px;position:absolute;left:0;top:700px';
      document.body.append(container);
      const other = await harness.engine.openBook({
        container,
        file: fileOf(harness.fixtures.makeEpub3(), 'book.epub'),
        config: { allowScript: true },
      });
      const result = (globalThis as any).__ovraBookScriptRan ?? false;
      other.destroy();
      container.remove();
      delete (globalThis as any).__ovraBookScriptRan;
      return result;
    });
    expect(ran).toBe(false);
  });
});

describe('pointer', () => {
  /** Top-level coordinates of the middle of `word` in paragraph `#id`. */
  const wordPoint = (id: string, word: string) =>
    h.page.evaluate(
      ({ id, word }) => {
        const doc: Document = (globalThis as any).currentDoc();
        const p = doc.getElementById(id) as HTMLElement;
        const node = p.firstChild as Text;
        const at = node.data.indexOf(word);
        const range = doc.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + word.length);
        const r = range.getBoundingClientRect();
        const f = (doc.defaultView!.frameElement as HTMLElement).getBoundingClientRect();
        return { x: f.x + r.x + r.width / 2, y: f.y + r.y + r.height / 2 };
      },
      { id, word },
    );

  it('reports the tapped word, its sentence and the zone', async () => {
    const { x, y } = await wordPoint('p1', 'quick');
    await awaitBookEvent('tap', () => h.page.mouse.click(x, y));
    const tap = await h.page.evaluate(() => (globalThis as any).taps.at(-1));
    expect(tap).toMatchObject({
      text: 'quick',
      sentence: 'The quick brown fox jumps over the lazy dog.',
      onInteractive: false,
    });
    expect(tap.zone).toBe(tap.x < 0.375 ? 'left' : tap.x > 0.625 ? 'right' : 'center');
    expect(tap.rect.width).toBeGreaterThan(0);
  });

  it('marks links as interactive without a word', async () => {
    const { x, y } = await wordPoint('p2', 'Read');
    const link = await h.page.evaluate(() => {
      const doc: Document = (globalThis as any).currentDoc();
      const a = doc.querySelector('#p2 a') as HTMLElement;
      const r = a.getBoundingClientRect();
      const f = (doc.defaultView!.frameElement as HTMLElement).getBoundingClientRect();
      return { x: f.x + r.x + 4, y: f.y + r.y + r.height / 2 };
    });
    void x;
    void y;
    await h.page.evaluate(() => {
      (globalThis as any).links = [];
      (globalThis as any).book.on('link', (l: string) => (globalThis as any).links.push(l));
    });
    await awaitBookEvent('link', () => h.page.mouse.click(link.x, link.y));
    const r = await h.page.evaluate(() => ({ tap: (globalThis as any).taps.at(-1), links: (globalThis as any).links }));
    expect(r.tap.onInteractive).toBe(true);
    expect(r.tap.text).toBeUndefined();
    expect(r.links[0]).toContain('chapter2.xhtml');
    await h.page.evaluate(async () => {
      await (globalThis as any).book.goTo(1);
    });
  });

  it('treats a drag past the threshold as no tap', async () => {
    const { x, y } = await wordPoint('p4', 'Last');
    const before = await h.page.evaluate(() => (globalThis as any).taps.length);
    await h.page.mouse.move(x, y);
    await h.page.mouse.down();
    await h.page.mouse.move(x + 30, y + 30, { steps: 3 });
    await h.page.evaluate(() => (globalThis as any).currentDoc().getSelection().removeAllRanges());
    // Letting go after a drag reports that nothing is selected.
    await awaitBookEvent('selection', () => h.page.mouse.up());
    const r = await h.page.evaluate(() => ({
      taps: (globalThis as any).taps.length,
      last: (globalThis as any).selections.at(-1),
    }));
    expect(r.taps).toBe(before);
    expect(r.last).toBeNull();
  });
});

describe('positions with painted annotations', () => {
  it('gives the same CFI and text with reading aids and glosses painted and removed', async () => {
    const r = await h.page.evaluate(async () => {
      const { cfiFor, resolveCfi, openBookFile } = harness;
      const book = (globalThis as any).book;
      const doc: Document = (globalThis as any).currentDoc();
      const raw = await openBookFile(fileOf(harness.fixtures.makeEpub3(), 'book.epub'));
      const seen: Record<number, { runIndex: number; text: string }[]> = {};
      book.readingAids.observe({
        onSection: (i: number, runs: { runIndex: number; text: string }[]) => (seen[i] = runs),
      });
      book.wordWise.observe({});
      const runs = seen[1] ?? [];
      const zh = runs.find((run) => run.text.includes('中文'));
      book.readingAids.paint(1, [
        {
          runIndex: zh?.runIndex ?? 0,
          chars: [
            { start: 0, end: 1, reading: 'wǒ', tone: 3 },
            { start: 0, end: 2, reading: 'x' },
            { start: 4, end: 5, reading: 'zhōng', tone: 1 },
          ],
        },
      ]);
      book.readingAids.paint(1, [
        {
          runIndex: zh?.runIndex ?? 0,
          chars: [
            { start: 0, end: 1, reading: 'wǒ', tone: 3 },
            { start: 4, end: 5, reading: 'zhōng', tone: 1 },
          ],
        },
      ]);
      const rubyCount = doc.querySelectorAll('ruby[data-ovra-ruby]').length;
      const p4 = doc.getElementById('p4') as HTMLElement;
      const p3 = doc.getElementById('p3') as HTMLElement;
      const make = () => {
        const range = doc.createRange();
        const text = Array.from(p3.childNodes).find((n) => n.nodeType === 3 && (n as Text).data.includes('文')) as Text;
        range.setStart(text, text.data.indexOf('文'));
        range.setEnd(p4.firstChild as Text, 4);
        return range;
      };
      const painted = cfiFor(raw, 1, make());
      const paintedText = resolveCfi(raw, painted).anchor(doc).toString();
      book.readingAids.teardown();
      book.wordWise.teardown();
      const clean = cfiFor(raw, 1, make());
      const resolvedText = resolveCfi(raw, painted).anchor(doc).toString();
      return {
        rubyCount,
        painted,
        clean,
        resolvedText,
        paintedText,
        leftovers: doc.querySelectorAll('ruby, #ovra-reading-aids-style').length,
      };
    });
    expect(r.rubyCount).toBe(2);
    expect(r.painted).toBe(r.clean);
    expect(r.resolvedText.startsWith('文')).toBe(true);
    expect(r.paintedText).toBe(r.resolvedText);
    expect(r.resolvedText.endsWith('Last')).toBe(true);
    expect(r.leftovers).toBe(0);
  });
});

describe('bridges', () => {
  it('paints word states as highlights and removes them on teardown', async () => {
    const r = await h.page.evaluate(() => {
      const book = (globalThis as any).book;
      const doc: Document = (globalThis as any).currentDoc();
      // A driver may paint a section from its announcement, before returning.
      book.vocab.observe({
        onSection: (index: number, runs: { runIndex: number; text: string }[]) => {
          const run = runs.find((x) => x.text.includes('quick')) as { runIndex: number; text: string };
          const at = run.text.indexOf('quick');
          book.vocab.paint(index, [
            { runIndex: run.runIndex, start: at, end: at + 5, state: 'new' },
            { runIndex: run.runIndex, start: 0, end: 3, state: 'learning' },
            { runIndex: run.runIndex, start: 0, end: 999, state: 'new' },
            { runIndex: 999, start: 0, end: 1, state: 'new' },
            { runIndex: run.runIndex, start: 4, end: 6, state: 'known' },
          ]);
        },
      });
      const registry = (doc.defaultView as any).CSS.highlights;
      const painted = {
        fresh: registry.get('ovra-vocab-new')?.size,
        learning: registry.get('ovra-vocab-learning')?.size,
        style: !!doc.getElementById('ovra-vocab-style'),
      };
      book.vocab.teardown();
      return { painted, after: registry.size, style: !!doc.getElementById('ovra-vocab-style') };
    });
    expect(r.painted).toEqual({ fresh: 1, learning: 1, style: true });
    expect(r).toMatchObject({ after: 0, style: false });
  });

  it('injects translations, hides sources in replace mode and reports a touching selection as null', async () => {
    const r = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      const doc: Document = (globalThis as any).currentDoc();
      const reports: { docIndex: number; visible: number[]; total: number }[] = [];
      book.inlineTranslation.observe(
        (v: (typeof reports)[number]) => reports.push(v),
        () => undefined,
      );
      await until(() => reports.length, 'a visibility report for the shown section');
      book.inlineTranslation.setTargetLang('de');
      book.inlineTranslation.inject([
        { docIndex: 1, blockIndex: 1, text: 'Der schnelle Fuchs.' },
        {
          docIndex: 1,
          blockIndex: 2,
          text: '',
          segments: [{ text: 'Lies ' }, { text: 'Paris', isProperNoun: true, original: 'Parigi' }],
        },
      ]);
      const spans = Array.from(doc.querySelectorAll('[data-ovra-tx]'));
      book.inlineTranslation.setBilingual(false);
      const replaced = doc.querySelectorAll('.ovra-tx-replace').length;
      const blockText = book.inlineTranslation.blockText(1, 1);
      // A selection ending inside a translation.
      const sel = doc.getSelection() as Selection;
      const range = doc.createRange();
      range.setStart(doc.getElementById('p1')?.firstChild as Text, 0);
      range.setEnd(spans[0]?.firstChild as Text, 3);
      sel.removeAllRanges();
      sel.addRange(range);
      const before = (globalThis as any).selections.length;
      doc.dispatchEvent(new PointerEvent('pointerup', { clientX: 5, clientY: 5 }));
      const selection = (globalThis as any).selections.slice(before);
      sel.removeAllRanges();
      book.inlineTranslation.teardown();
      return {
        report: reports.at(-1),
        langs: spans.map((s) => s.getAttribute('lang')),
        pn: spans[1]?.querySelector('.ovra-pn')?.getAttribute('title'),
        replaced,
        blockText,
        selection,
        after: doc.querySelectorAll('[data-ovra-tx], .ovra-tx-replace, #ovra-tx-style').length,
      };
    });
    expect(r.report?.docIndex).toBe(1);
    expect(r.report?.visible.length).toBeGreaterThan(0);
    expect(r.langs).toEqual(['de', 'de']);
    expect(r.pn).toBe('Parigi');
    expect(r.replaced).toBe(2);
    expect(r.blockText).toBe('The quick brown fox jumps over the lazy dog. It was a bright cold day in April.');
    expect(r.selection).toEqual([null]);
    expect(r.after).toBe(0);
  });

  it('focuses one paragraph and steps through them', async () => {
    const r = await h.page.evaluate(() => {
      const book = (globalThis as any).book;
      const doc: Document = (globalThis as any).currentDoc();
      book.paragraphFocus.enable(0.3);
      const first = doc.querySelector('[data-ovra-pf-focus]')?.textContent;
      book.paragraphFocus.next();
      const second = doc.querySelector('[data-ovra-pf-focus]')?.textContent;
      const on = doc.documentElement.classList.contains('ovra-pf-on');
      book.paragraphFocus.disable();
      return { first, second, on, after: doc.querySelectorAll('[data-ovra-pf-focus], #ovra-pf-style').length };
    });
    expect(r.first).toBe('Chapter One');
    expect(r.second).toContain('The quick brown fox');
    expect(r.on).toBe(true);
    expect(r.after).toBe(0);
  });
});

describe('paragraph focus across pages', () => {
  it('turns the page past the last paragraph on it, and crosses chapters both ways', async () => {
    const r = await h.page.evaluate(async () => {
      const container = document.createElement('div');
      container.style.cssText = 'width:600px;height:400px;position:absolute;left:0;top:700px';
      document.body.append(container);
      const long = {
        title: 'Long',
        body: Array.from(
          { length: 12 },
          (_, i) => `<p>Paragraph ${i} has enough words in it to take up a few lines of a narrow page.</p>`,
        ).join(''),
      };
      const chapters = [long, { title: 'Next', body: '<p>Next chapter.</p>' }];
      const docs: Record<number, Document> = {};
      const other = await harness.engine.openBook({
        container,
        file: fileOf(harness.fixtures.makeEpub3({ chapters }), 'book.epub'),
        onSectionLoad: (doc: Document, index: number) => (docs[index] = doc),
      });
      await other.goTo(1);
      const focused = () => docs[other.getCurrentIndex()]?.querySelector('[data-ovra-pf-focus]') ?? null;
      /** Whether the start of `el` lies on the page shown in the container. */
      const shown = (el: Element | null) => {
        if (!el) return false;
        const r = el.getClientRects()[0];
        const f = (el.ownerDocument.defaultView!.frameElement as HTMLElement).getBoundingClientRect();
        const c = container.getBoundingClientRect();
        const x = f.x + (r?.x ?? -1e6) + 1;
        return x > c.left && x < c.right;
      };
      // A step resolves once its scroll or page turn is over and a chapter
      // it went into is laid out; the renderer ignores a turn asked for while
      // the last one is still running.
      const step = (dir: 1 | -1) => (dir === 1 ? other.paragraphFocus.next() : other.paragraphFocus.prev());
      other.paragraphFocus.enable(0.3);
      const first = focused();
      const firstText = first?.textContent;
      // Walk to the last paragraph that starts on the first page.
      let guard = 0;
      while (shown(focused()?.nextElementSibling ?? null) && guard++ < 12) await step(1);
      const lastOnPage = { text: focused()?.textContent, firstShown: shown(first) };
      await step(1);
      const turned = { text: focused()?.textContent, shown: shown(focused()), firstShown: shown(first) };
      // On to the next chapter, then back to the last paragraph of the long one.
      guard = 0;
      while (other.getCurrentIndex() === 1 && guard++ < 14) await step(1);
      const nextChapter = { index: other.getCurrentIndex(), text: focused()?.textContent };
      await step(-1);
      const backAgain = { index: other.getCurrentIndex(), text: focused()?.textContent, shown: shown(focused()) };
      other.destroy();
      container.remove();
      return { firstText, lastOnPage, turned, nextChapter, backAgain };
    });
    expect(r.firstText).toContain('Paragraph 0 ');
    expect(r.lastOnPage.firstShown).toBe(true);
    const last = Number(/Paragraph (\d+)/.exec(r.lastOnPage.text ?? '')?.[1]);
    expect(last).toBeLessThan(11);
    expect(r.turned.text).toContain(`Paragraph ${last + 1} `);
    expect(r.turned.shown).toBe(true);
    expect(r.turned.firstShown).toBe(false);
    expect(r.nextChapter).toEqual({ index: 2, text: 'Next chapter.' });
    expect(r.backAgain.index).toBe(1);
    expect(r.backAgain.text).toContain('Paragraph 11 ');
    expect(r.backAgain.shown).toBe(true);
  });
});

describe('navigation and search', () => {
  it('opens at the body text when the saved position cannot be resolved, telling why, and rejects such a target by name', async () => {
    const r = await h.page.evaluate(async () => {
      const container = document.createElement('div');
      container.style.cssText = 'width:400px;height:300px;position:absolute;left:0;top:700px';
      document.body.append(container);
      const reported: { name: string; target: unknown; cause: boolean }[] = [];
      const other = await harness.engine.openBook({
        container,
        file: fileOf(harness.fixtures.makeEpub3(), 'book.epub'),
        lastLocation: 'epubcfi()',
        onNavigationError: (e: any) =>
          reported.push({ name: e.name, target: e.target, cause: e.cause instanceof Error }),
      });
      const openedAt = other.getCurrentIndex();
      const failure = await other.goTo('epubcfi()').then(
        () => null,
        (e: any) => ({ name: e.name, isNavigationError: e instanceof harness.engine.NavigationError }),
      );
      const missing = await other.goTo('OEBPS/no-such-chapter.xhtml');
      const found = await other.goTo('OEBPS/chapter2.xhtml');
      other.destroy();
      container.remove();
      return { reported, openedAt, failure, missing, found };
    });
    expect(r).toEqual({
      reported: [{ name: 'NavigationError', target: 'epubcfi()', cause: true }],
      openedAt: 1,
      failure: { name: 'NavigationError', isNavigationError: true },
      missing: false,
      found: true,
    });
  });

  it('lands where the later of two navigations points, though the earlier resolves its target later', async () => {
    const index = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      await book.goTo(0);
      // A path resolves asynchronously, an index at once.
      const first = book.goTo('OEBPS/chapter2.xhtml');
      const second = book.goTo(1);
      await Promise.all([first, second]);
      return book.getCurrentIndex();
    });
    expect(index).toBe(1);
  });

  it('moves the word cursor and turns pages forward', async () => {
    const r = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      await book.goTo(1);
      const first = book.selectReadingWord()?.text;
      const second = book.stepWordCursor(1)?.text;
      const back = book.stepWordCursor(-1)?.text;
      book.clearSelection();
      const fractions: number[] = [];
      const off = book.on('relocate', (x: { fraction: number }) => fractions.push(x.fraction));
      await book.next();
      await book.next();
      off();
      return { first, second, back, index: book.getCurrentIndex(), fractions };
    });
    expect([r.first, r.second, r.back]).toEqual(['Chapter', 'One', 'Chapter']);
    expect(r.fractions.length).toBeGreaterThan(0);
    expect(Math.max(...r.fractions)).toBeGreaterThan(0.3);
  });

  // Short chapters, one page each, so every turn changes the section.
  it.each([
    { dir: 'rtl', forward: 'goLeft', back: 'goRight' },
    { dir: 'ltr', forward: 'goRight', back: 'goLeft' },
  ])('moves forward in reading order with $forward in a $dir book', async ({ dir, forward, back }) => {
    const r = await h.page.evaluate(
      async ({ dir, forward, back }) => {
        const container = document.createElement('div');
        container.style.cssText = 'width:600px;height:400px;position:absolute;left:0;top:700px';
        document.body.append(container);
        const chapters = ['One', 'Two', 'Three'].map((t) => ({ title: t, body: `<p>Chapter ${t}.</p>` }));
        const other = await harness.engine.openBook({
          container,
          file: fileOf(harness.fixtures.makeEpub3({ chapters, rtl: dir === 'rtl' }), 'book.epub'),
        });
        // Turning forward off a chapter's last page needs its final page
        // count, which the navigation waits for.
        await other.goTo(2);
        const start = other.getCurrentIndex();
        await other[forward]();
        const ahead = other.getCurrentIndex();
        await other[back]();
        const result = { dir: other.dir, start, ahead, returned: other.getCurrentIndex() };
        other.destroy();
        container.remove();
        return result;
      },
      { dir, forward, back },
    );
    expect(r).toEqual({ dir, start: 2, ahead: 3, returned: 2 });
  });

  it('groups hits by chapter label and a section search into one unlabelled group', async () => {
    const r = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      const all: { label: string; items: unknown[] }[] = [];
      for await (const g of book.search('chapter')) all.push(g);
      await book.goTo(1);
      const section: { label: string; items: unknown[] }[] = [];
      for await (const g of book.search('the', { scope: 'section', matchWholeWords: true })) section.push(g);
      book.clearSearch();
      return { all: all.map((g) => [g.label, g.items.length]), section: section.map((g) => [g.label, g.items.length]) };
    });
    expect(r.all).toEqual([
      ['Chapter One', 3],
      ['Chapter Two', 2],
    ]);
    expect(r.section).toEqual([['', 5]]);
  });
});

describe('search outlines', () => {
  it('clears the outlines of the last search when a new one starts', async () => {
    const counts = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      await book.goTo(1);
      const paginator = document.querySelector('foliate-paginator') as any;
      const outlines = () => paginator.getContents()[0].overlayer.element.childElementCount;
      const counts: number[] = [];
      for (const query of ['quick', 'brown']) {
        for await (const _ of book.search(query, { scope: 'section' }));
        counts.push(outlines());
      }
      book.clearSearch();
      counts.push(outlines());
      return counts;
    });
    expect(counts).toEqual([1, 1, 0]);
  });
});

describe('configuration, text and annotations', () => {
  it('applies a new config, extracts text without code, and jumps by fraction', async () => {
    const r = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      await book.goTo(1);
      book.setConfig({ fontSizePx: 24, theme: { bg: '#000000' } });
      const doc: Document = (globalThis as any).currentDoc();
      const style = (doc.defaultView as Window).getComputedStyle(doc.documentElement);
      // Computed styles are live: read them before the document goes away.
      const applied = { fontSize: style.fontSize, bg: style.backgroundColor };
      const texts: string[] = [];
      for await (const t of book.extractText()) texts.push(t);
      await book.goToFraction(0.99);
      const late = book.getCurrentIndex();
      await book.goToFraction(0);
      const early = book.getCurrentIndex();
      book.setConfig({ fontSizePx: 20, theme: { bg: '#fafafa' } });
      return { ...applied, texts, late, early };
    });
    expect(r.fontSize).toBe('24px');
    expect(r.bg).toBe('rgb(0, 0, 0)');
    expect(r.texts).toHaveLength(3);
    expect(r.texts[1]).toContain('The quick brown fox');
    expect(r.texts[1]).not.toContain('const answer');
    expect(r.texts[1]).not.toContain('__ovraBookScriptRan');
    expect([r.late, r.early]).toEqual([2, 0]);
  });

  it('reports a click on a drawn annotation with its CFI', async () => {
    const r = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      await book.goTo(1);
      const doc: Document = (globalThis as any).currentDoc();
      const node = doc.getElementById('p1')?.firstChild as Text;
      const range = doc.createRange();
      range.setStart(node, 4);
      range.setEnd(node, 19);
      const cfi = harness.cfiFor(
        await harness.openBookFile(fileOf(harness.fixtures.makeEpub3(), 'book.epub')),
        1,
        range,
      );
      book.addAnnotation({ cfi, style: 'underline', color: 'red' });
      (globalThis as any).clicked = [];
      book.on('annotation-click', (c: string) => (globalThis as any).clicked.push(c));
      const box = range.getBoundingClientRect();
      const f = (doc.defaultView!.frameElement as HTMLElement).getBoundingClientRect();
      return { cfi, x: f.x + box.x + box.width / 2, y: f.y + box.y + box.height / 2 };
    });
    await awaitBookEvent('annotation-click', () => h.page.mouse.click(r.x, r.y));
    const clicked = await h.page.evaluate(() => (globalThis as any).clicked);
    expect(clicked).toEqual([r.cfi]);
    await h.page.evaluate(() => (globalThis as any).book.removeAnnotation((globalThis as any).clicked[0]));
  });
});

describe('section language', () => {
  it("gives a section without a language the book's, so the CJK font rule applies", async () => {
    const r = await h.page.evaluate(async () => {
      const container = document.createElement('div');
      container.style.cssText = 'width:400px;height:300px;position:absolute;left:0;top:700px';
      document.body.append(container);
      const chapters = [{ title: '一', body: '<p id="zh">我们学习中文。</p><p id="en" lang="en">Some words.</p>' }];
      let doc: Document | null = null;
      const other = await harness.engine.openBook({
        container,
        file: fileOf(harness.fixtures.makeEpub3({ chapters, lang: 'zh', sectionLang: null }), 'book.epub'),
        config: { fontFamily: 'Ovra Test Serif', cjkFontFamily: 'Ovra Test CJK' },
        onSectionLoad: (d: Document) => (doc = d),
      });
      const section = doc as unknown as Document;
      const font = (id: string) => getComputedStyle(section.getElementById(id) as Element).fontFamily;
      const result = { lang: section.documentElement.getAttribute('lang'), zh: font('zh'), en: font('en') };
      other.destroy();
      container.remove();
      return result;
    });
    expect(r.lang).toBe('zh');
    expect(r.zh).toContain('Ovra Test CJK');
    expect(r.en).toContain('Ovra Test Serif');
  });
});

describe('direction after layout changes', () => {
  // Short chapters, one page each, so every turn changes the section.
  it.each([
    { writingMode: 'rtl', rtlBook: false, dir: 'rtl', forward: 'goLeft' },
    { writingMode: 'vertical-rl', rtlBook: false, dir: 'rtl', forward: 'goLeft' },
    { writingMode: 'horizontal-tb', rtlBook: true, dir: 'ltr', forward: 'goRight' },
  ])(
    'turns forward with $forward once the writing mode is $writingMode',
    async ({ writingMode, rtlBook, dir, forward }) => {
      const r = await h.page.evaluate(
        async ({ writingMode, rtlBook, forward }) => {
          const container = document.createElement('div');
          container.style.cssText = 'width:600px;height:400px;position:absolute;left:0;top:700px';
          document.body.append(container);
          const chapters = ['One', 'Two', 'Three'].map((t) => ({ title: t, body: `<p>Chapter ${t}.</p>` }));
          const other = await harness.engine.openBook({
            container,
            file: fileOf(harness.fixtures.makeEpub3({ chapters, rtl: rtlBook }), 'book.epub'),
          });
          const opened = other.dir;
          await other.goTo(2);
          await other.setConfig({ writingMode });
          /** Whether the chapter's text lies inside the container, where the reader sees it. */
          const textShown = () => {
            const paginator = container.querySelector('foliate-paginator') as any;
            const doc: Document = paginator.getContents()[0].doc;
            const p = doc.querySelector('p') as Element;
            const box = p.getBoundingClientRect();
            const frame = (doc.defaultView!.frameElement as HTMLElement).getBoundingClientRect();
            const c = container.getBoundingClientRect();
            const x = frame.x + box.x + box.width / 2;
            const y = frame.y + box.y + box.height / 2;
            return x > c.left && x < c.right && y > c.top && y < c.bottom;
          };
          const changed = { dir: other.dir, index: other.getCurrentIndex(), shown: textShown() };
          await other[forward]();
          const ahead = other.getCurrentIndex();
          await other.setConfig({ writingMode: 'auto' });
          const restored = other.dir;
          other.destroy();
          container.remove();
          return { opened, changed, ahead, restored };
        },
        { writingMode, rtlBook, forward },
      );
      const bookDir = rtlBook ? 'rtl' : 'ltr';
      expect(r).toEqual({ opened: bookDir, changed: { dir, index: 2, shown: true }, ahead: 3, restored: bookDir });
    },
  );

  it("follows a comic's new reading direction", async () => {
    const dirs = await h.page.evaluate(async () => {
      const container = document.createElement('div');
      container.style.cssText = 'width:600px;height:400px;position:absolute;left:0;top:700px';
      document.body.append(container);
      const comic = await harness.engine.openBook({ container, file: fileOf(harness.fixtures.makeCbz(), 'c.cbz') });
      const dirs = [comic.dir];
      await comic.setMangaLayout({ dir: 'rtl', spread: 'none', zoom: 'fit-page' });
      dirs.push(comic.dir);
      comic.destroy();
      container.remove();
      return dirs;
    });
    expect(dirs).toEqual(['ltr', 'rtl']);
  });
});

describe('headless books', () => {
  it('reads a book without adding anything to the page', async () => {
    const r = await h.page.evaluate(async () => {
      const before = document.body.innerHTML;
      const headless = await harness.engine.createHeadlessBook(fileOf(harness.fixtures.makeEpub3(), 'book.epub'));
      const blocks = await headless.extractSectionBlocks(1);
      const added = document.body.innerHTML !== before;
      headless.destroy();
      return { added, blocks: blocks.length };
    });
    expect(r).toEqual({ added: false, blocks: 5 });
  });
});

describe('links, read-aloud and teardown', () => {
  it('reports an outside link as written and opens it through the opener', async () => {
    await h.page.evaluate(async () => {
      await (globalThis as any).book.goTo(1);
    });
    const point = await h.page.evaluate(() => {
      const doc: Document = (globalThis as any).currentDoc();
      const a = doc.querySelector('a[href^="https:"]') as HTMLElement;
      const r = a.getBoundingClientRect();
      const f = (doc.defaultView!.frameElement as HTMLElement).getBoundingClientRect();
      (globalThis as any).external = [];
      (globalThis as any).book.on('external-link', (href: string) => (globalThis as any).external.push(href));
      return { x: f.x + r.x + 3, y: f.y + r.y + r.height / 2 };
    });
    await awaitBookEvent('external-link', () => h.page.mouse.click(point.x, point.y));
    const r = await h.page.evaluate(() => ({
      external: (globalThis as any).external,
      opened: (globalThis as any).opened,
    }));
    expect(r).toEqual({ external: ['https://example.org/'], opened: ['https://example.org/'] });
  });

  it('reads a block shown in replace mode in its translation', async () => {
    const ssml = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      book.inlineTranslation.observe(
        () => undefined,
        () => undefined,
      );
      book.inlineTranslation.setBilingual(false);
      book.inlineTranslation.inject([{ docIndex: 1, blockIndex: 1, text: 'Der schnelle Fuchs springt.' }]);
      await book.tts.init('underline', '#00f');
      const blocks = [book.tts.start() ?? ''];
      for (let i = 0; i < 4; i++) blocks.push(book.tts.next() ?? '');
      book.inlineTranslation.teardown();
      return blocks.find((b: string) => b.includes('Fuchs')) ?? blocks.join(' | ');
    });
    expect(ssml).toContain('<mark');
    expect(ssml).toContain('Der schnelle Fuchs springt.');
    expect(ssml).not.toContain('The quick brown fox');
  });

  it('opens an unpacked EPUB folder', async () => {
    const r = await h.page.evaluate(async () => {
      const { fixtures, readArchiveEntries, readArchiveEntry, openBookFile } = harness;
      const zip = new Blob([fixtures.makeEpub3()]);
      const files = await Promise.all(
        (await readArchiveEntries(zip)).map(async (e: { filename: string }) => [
          e.filename,
          await readArchiveEntry(zip, e),
        ]),
      );
      // A directory entry tree in the shape the platform's file system entries have.
      const dirOf = (path: string): any => {
        const prefix = path ? `${path}/` : '';
        const children = new Map<string, any>();
        for (const [name, bytes] of files as [string, Uint8Array][]) {
          if (!name.startsWith(prefix)) continue;
          const [head, ...rest] = name.slice(prefix.length).split('/');
          const full = `/book/${prefix}${head}`;
          if (rest.length) children.set(head as string, dirOf(prefix + head));
          else
            children.set(head as string, {
              isFile: true,
              isDirectory: false,
              fullPath: full,
              file: (ok: (f: File) => void) => ok(new File([bytes as Uint8Array<ArrayBuffer>], head as string)),
            });
        }
        let done = false;
        return {
          isFile: false,
          isDirectory: true,
          fullPath: path ? `/book/${path}` : '/book',
          createReader: () => ({
            readEntries: (ok: (e: unknown[]) => void) => {
              ok(done ? [] : [...children.values()]);
              done = true;
            },
          }),
        };
      };
      const book = await openBookFile(dirOf(''));
      return { sections: book.sections.length, title: (book.metadata as { title: string }).title };
    });
    expect(r).toEqual({ sections: 3, title: 'A Two Chapter Book' });
  });

  it('tears everything down on destroy', async () => {
    const r = await h.page.evaluate(async () => {
      const book = (globalThis as any).book;
      const doc: Document = (globalThis as any).currentDoc();
      book.paragraphFocus.enable();
      book.vocab.observe({});
      let events = 0;
      book.on('relocate', () => events++);
      const container = document.querySelector('body > div') as HTMLElement;
      book.destroy();
      return { children: container.children.length, styles: doc.querySelectorAll('[id^="ovra-"]').length, events };
    });
    expect(r).toEqual({ children: 0, styles: 0, events: 0 });
  });
});
