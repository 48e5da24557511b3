// A scripted book in the real webview, where book scripts never run: what
// the book offers readers without scripts is shown instead (noscript
// content, the alternative of an epub:switch the webview can draw, the
// fallback content of objects that need a plugin or a script), and
// positions in it are the same in the shown document and in the one text
// and positions are computed from.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

const SCRIPTED_CHAPTER = `<p id="before">Before the fallbacks.</p>
<noscript><p id="ns">Shown when scripts do not run.</p></noscript>
<script>window.parent.__ovraBookScriptRan = true;</script>
<epub:switch><epub:case required-namespace="urn:x-chemistry"><p id="chem">Chemical markup.</p></epub:case><epub:default><p id="chem-default">Chemistry in words.</p></epub:default></epub:switch>
<object id="movie" type="application/x-shockwave-flash" data="movie.swf"><param name="loop" value="true"/><p id="movie-fallback">A still of the movie.</p></object>
<object id="widget" type="application/xhtml+xml" data="widget.xhtml"><p id="widget-fallback">The widget answers here.</p></object>
<p id="after">After the fallbacks.</p>`;

const WIDGET = `<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>w</title></head>
<body><button id="ask">Ask</button><script>document.body.append('asked');</script></body></html>`;

describeWith(webkitRequirements(), 'no-script fallbacks in WebKit', () => {
  beforeAll(async () => {
    w = await openWebKit();
    await w.run(
      `
      const [body, widget] = args;
      const docs = {};
      const file = fileOf(harness.fixtures.makeEpub3({
        chapters: [{ title: 'Scripted', body, properties: 'scripted' }],
        resources: [
          { id: 'movie', href: 'movie.swf', type: 'application/x-shockwave-flash', data: 'FWS not a movie' },
          { id: 'widget', href: 'widget.xhtml', type: 'application/xhtml+xml', data: widget, properties: 'scripted' },
        ],
      }), 'scripted.epub');
      const selections = [];
      const book = await harness.engine.openBook({ container: freshContainer(800, 600), file,
        onSectionLoad: (doc, index) => { docs[index] = doc; } });
      book.on('selection', (s) => selections.push(s));
      const doc = await until(() => docs[1], 'the scripted chapter');
      await until(() => doc.readyState === 'complete', 'the scripted chapter to finish loading');
      globalThis.scripted = { book, doc, selections };`,
      SCRIPTED_CHAPTER,
      WIDGET,
    );
  }, 120_000);
  afterAll(async () => w?.close());

  it('shows each fallback and nothing the book meant for scripted or other readers', async () => {
    const r = await w.run<{ shown: Record<string, boolean>; chem: boolean; ran: boolean }>(`
      const { doc } = scripted;
      const shown = {};
      for (const id of ['before', 'ns', 'chem-default', 'movie-fallback', 'widget-fallback', 'after']) {
        const el = doc.getElementById(id);
        const box = el?.getBoundingClientRect();
        shown[id] = !!el && el.checkVisibility() && box.width > 0 && box.height > 0;
      }
      return { shown, chem: !!doc.getElementById('chem'), ran: !!globalThis.__ovraBookScriptRan };`);
    expect(r.shown).toEqual({
      before: true,
      ns: true,
      'chem-default': true,
      'movie-fallback': true,
      'widget-fallback': true,
      after: true,
    });
    expect(r.chem).toBe(false);
    expect(r.ran).toBe(false);
  });

  it('gives text inside a fallback the same position when selected and when computed', async () => {
    const r = await w.run<{ blocks: string[]; selected: string | null; computed: (string | null)[] }>(`
      const { book, doc, selections } = scripted;
      const blocks = await book.extractSectionBlocks(1);
      const text = doc.getElementById('widget-fallback').firstChild;
      const range = doc.createRange();
      range.setStart(text, 4);
      range.setEnd(text, 10);
      const sel = doc.getSelection();
      sel.removeAllRanges();
      sel.addRange(range);
      const before = selections.length;
      doc.dispatchEvent(new PointerEvent('pointerup', { clientX: 5, clientY: 5 }));
      const selected = selections.slice(before).find((s) => s)?.cfi ?? null;
      sel.removeAllRanges();
      const at = blocks.indexOf('The widget answers here.');
      return { blocks, selected, computed: await book.cfisForSection(1, [{ blockIndex: at, start: 4, end: 10 }]) };`);
    expect(r.blocks).toEqual([
      'Before the fallbacks.',
      'Shown when scripts do not run.',
      'Chemistry in words.',
      'A still of the movie.',
      'The widget answers here.',
      'After the fallbacks.',
    ]);
    expect(r.selected).toMatch(/^epubcfi\(/);
    expect(r.computed).toEqual([r.selected]);
  });
});
