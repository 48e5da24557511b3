// Word colouring in the real webview on an EPUB: a tap cycles the word's
// state and its colour, the book's text and positions stay as they were, and
// the state is there again when the book is opened anew.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

const CHAPTER = `
<h1>The Lighthouse</h1>
<p id="p1">Every evening the keeper climbed the stairs and lit the <em>lantern</em> before the boats came home.</p>
<p id="p2">In 1884 a storm broke the glass; the keeper mended it by hand, and the lantern burned again.</p>
<p id="p3">Chil\u00ADdren from the vil\u00ADlage still tell the story to visitors.</p>`;

// Opens the book at its chapter with a controller on its vocab bridge, as the
// reading screen does: a tap cycles the state of the word under it.
const OPEN = `
  const [chapter] = args;
  const file = fileOf(harness.fixtures.makeEpub3({ lang: 'en', chapters: [{ title: 'The Lighthouse', body: chapter }] }), 'book.epub');
  const docs = {};
  const book = await harness.engine.openBook({ container: freshContainer(900, 700), file,
    onSectionLoad: (doc, index) => { docs[index] = doc; } });
  await book.goTo(1);
  const doc = await until(() => docs[1], 'the chapter');
  const store = harness.createVocabStore();
  const stats = [];
  const controller = new harness.VocabController({ bridge: book.vocab, lang: book.metadata.language, store,
    onKnownStats: (s) => stats.push(s) });
  book.on('tap', (tap) => {
    if (tap.text) globalThis.written?.(controller.setState(tap.text, harness.nextTapState(controller.stateOf(tap.text))));
  });
  await controller.enable();
  const registry = doc.defaultView.CSS.highlights;
  await until(() => registry.get('ovra-vocab-new')?.size, 'the new words to be painted');
  globalThis.v = { book, doc, controller, stats, registry };
  return true;`;

// The words each highlight holds, and the CFIs of every word of the chapter.
const SNAPSHOT = `
  const { book, doc, registry } = globalThis.v;
  const words = (name) => [...(registry.get(name) ?? [])].map((r) => r.toString()).sort();
  const blocks = [...doc.querySelectorAll('h1, p')];
  const spans = [];
  blocks.forEach((block, blockIndex) => {
    for (const t of harness.segmentWords(block.textContent, 'en')) spans.push({ blockIndex, start: t.start, end: t.end });
  });
  return {
    fresh: words('ovra-vocab-new'),
    learning: words('ovra-vocab-learning'),
    html: doc.body.innerHTML,
    cfis: await book.cfisForSection(1, spans),
    stats: globalThis.v.stats.at(-1),
  };`;

// Where the n-th "lantern" of the chapter is on screen. Taps alternate
// between the two, so that quick taps in one place never read as a double click.
const LANTERN_POINT = `
  const [nth] = args;
  const { doc } = globalThis.v;
  const p = doc.querySelectorAll('#p1 em, #p2')[nth];
  const node = [...p.childNodes].find((n) => n.nodeType === 3 && n.data.includes('lantern'));
  const at = node.data.indexOf('lantern');
  const range = doc.createRange();
  range.setStart(node, at);
  range.setEnd(node, at + 'lantern'.length);
  const r = range.getBoundingClientRect();
  const f = doc.defaultView.frameElement.getBoundingClientRect();
  return { x: f.x + r.x + r.width / 2, y: f.y + r.y + r.height / 2 };`;

const CLOSE = `
  globalThis.v.controller.destroy();
  globalThis.v.book.destroy();
  return true;`;

interface Snapshot {
  fresh: string[];
  learning: string[];
  html: string;
  cfis: (string | null)[];
  stats: { total: number; known: number; percent: number } | null;
}

let taps = 0;

async function tapLantern(): Promise<void> {
  const at = await w.run<{ x: number; y: number }>(LANTERN_POINT, taps++ % 2);
  // The write the tap starts, waited for from before the click.
  await w.run(`globalThis.nextWrite = new Promise((ok) => { globalThis.written = ok; }); return true;`);
  await w.click(at.x, at.y);
  await w.run(`await (await globalThis.nextWrite); return true;`);
}

const count = (list: string[], word: string) => list.filter((x) => x === word).length;

describeWith(webkitRequirements(), 'Word colouring in WebKit', () => {
  beforeAll(async () => {
    w = await openWebKit(new URL('./lib/vocabEntry.ts', import.meta.url));
    // A fresh word store for this page's origin.
    await w.run(
      `await new Promise((ok, fail) => { const r = indexedDB.deleteDatabase('ovra-vocab'); r.onsuccess = ok; r.onerror = fail; r.onblocked = ok; }); return true;`,
    );
  }, 120_000);
  afterAll(async () => w?.close());

  it('cycles a tapped word through its states without moving text or positions, and restores it on reopening', async () => {
    await w.run(OPEN, CHAPTER);
    const before = await w.run<Snapshot>(SNAPSHOT);
    // Every word is new: painted once per occurrence, numbers never; the soft-hyphenated words are whole.
    expect(count(before.fresh, 'lantern')).toBe(2);
    expect(before.fresh).not.toContain('1884');
    expect(before.fresh).toContain('Chil\u00ADdren');
    expect(before.learning).toEqual([]);
    expect(before.stats).toMatchObject({ known: 0, percent: 0 });

    await tapLantern();
    const learning = await w.run<Snapshot>(SNAPSHOT);
    expect(learning.learning).toEqual(['lantern', 'lantern']);
    expect(count(learning.fresh, 'lantern')).toBe(0);
    expect(learning.fresh.length).toBe(before.fresh.length - 2);
    expect(learning.html).toBe(before.html);
    expect(learning.cfis).toEqual(before.cfis);
    expect(learning.cfis.every((cfi) => typeof cfi === 'string')).toBe(true);

    await tapLantern();
    const known = await w.run<Snapshot>(SNAPSHOT);
    expect(known.learning).toEqual([]);
    expect(count(known.fresh, 'lantern')).toBe(0);
    expect(known.stats?.known).toBe(2);

    await tapLantern();
    await tapLantern();
    expect((await w.run<Snapshot>(SNAPSHOT)).learning).toEqual(['lantern', 'lantern']);

    // A new store object and a new book: the state comes back from the database.
    await w.run(CLOSE);
    await w.run(OPEN, CHAPTER);
    const reopened = await w.run<Snapshot>(SNAPSHOT);
    expect(reopened.learning).toEqual(['lantern', 'lantern']);
    expect(reopened.cfis).toEqual(before.cfis);
    await w.run(CLOSE);
  }, 120_000);

  it('ends in the state last asked for when colouring is switched quickly, and a teardown leaves nothing', async () => {
    await w.run(OPEN, CHAPTER);
    const result = await w.run<{ afterOff: number; afterOn: number; style: boolean; offStyle: boolean }>(`
      const { controller, doc, registry } = globalThis.v;
      controller.disable();
      const on = controller.enable();
      controller.disable();
      const again = controller.enable();
      await Promise.all([on, again]);
      await until(() => registry.get('ovra-vocab-learning')?.size, 'the learning word to be painted again');
      const afterOn = registry.size;
      const style = !!doc.getElementById('ovra-vocab-style');
      controller.enable().then(() => undefined);
      controller.disable();
      return { afterOn, afterOff: registry.size, style, offStyle: !!doc.getElementById('ovra-vocab-style') };`);
    expect(result).toEqual({ afterOn: 2, style: true, afterOff: 0, offStyle: false });
    await w.run(CLOSE);
  });
});
