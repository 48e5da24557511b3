// Recorded narration in the real webview: a generated EPUB whose SMIL files
// pair its paragraphs with clips of two generated WAV files plays through
// WebKit's media element, from clip to clip, file to file and chapter to
// chapter, marking each paragraph while it is heard. Every wait is for a
// state (a fragment becoming active, the end of the book), never for time.

import { NARRATED_FRAGMENTS } from '@ovra/renderer/testing';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

const BOOK_CLASS = '-epub-media-overlay-active';

/** Opens the narrated book (with the active class `args[0]`, if any, in fixed layout when `args[1]`) as `narrated`. */
const OPEN = `
  globalThis.narrated?.book.destroy();
  const docs = {};
  const file = fileOf(harness.fixtures.makeNarratedEpub({ activeClass: args[0], fixedLayout: !!args[1] }), 'narrated.epub');
  const book = await harness.engine.openBook({ container: freshContainer(600, 400), file,
    onSectionLoad: (doc, index) => { docs[index] = doc; } });
  const mo = book.mediaOverlay;
  const el = (section, id) => docs[section]?.getElementById(id) ?? null;
  const marked = (section, id) => !!el(section, id)?.classList.contains(mo.activeClass);
  // Whether the element lies inside the 600-pixel-wide view.
  const onScreen = (section, id) => {
    const e = el(section, id);
    const frame = e?.ownerDocument.defaultView.frameElement?.getBoundingClientRect();
    if (!e || !frame) return false;
    const r = e.getBoundingClientRect();
    const x = frame.left + r.left + r.width / 2;
    return x > 0 && x < 600;
  };
  const shape = (doc) => ({ text: doc.body.textContent, elements: doc.body.getElementsByTagName('*').length });
  globalThis.narrated = { book, mo, docs, el, marked, onScreen, shape };
`;

describeWith(webkitRequirements(), 'media overlays in WebKit', () => {
  beforeAll(async () => {
    w = await openWebKit();
  }, 120_000);
  afterAll(async () => w?.close());

  it("lists each chapter's fragments, leaving out the broken ones, and opens despite a SMIL file that is not XML", async () => {
    const r = await w.run<{ available: boolean; has: boolean[]; lists: unknown[]; activeClass: string }>(
      `${OPEN}
      const lists = await Promise.all([0, 1, 2].map((i) => mo.fragments(i)));
      return { available: mo.available, has: [0, 1, 2].map((i) => mo.hasOverlay(i)), activeClass: mo.activeClass,
        lists: lists.map((l) => l.map(({ textId, audioHref, clipBegin, clipEnd }) => ({ textId, audioHref, clipBegin, clipEnd }))) };`,
      BOOK_CLASS,
    );
    expect(r).toEqual({ available: true, has: [true, true, true], activeClass: BOOK_CLASS, lists: NARRATED_FRAGMENTS });
  });

  it.each([
    ['reflowing', false],
    ['fixed-layout', true],
  ])(
    "narrates a %s book from clip to clip, across files and chapters, marking each paragraph with the book's class, and ends",
    async (_, fixedLayout) => {
      const r = await w.run<{
        heard: { id: string; section: number; marked: boolean; playing: boolean }[];
        state: string;
        section: number;
        stillMarked: number;
      }>(
        `${OPEN}
      const heard = [];
      mo.on('active', (a) => {
        if (a) heard.push({ id: a.fragment.textId, section: a.section, marked: marked(a.section, a.fragment.textId),
          playing: mo.getState() === 'playing' });
      });
      const end = nextEvent(mo, 'end', 30000);
      await mo.play({ section: 0, index: 0 });
      await end;
      const stillMarked = Object.values(docs).reduce((n, d) => n + d.getElementsByClassName(mo.activeClass).length, 0);
      return { heard, state: mo.getState(), section: book.getCurrentIndex(), stillMarked };`,
        BOOK_CLASS,
        fixedLayout,
      );
      const played = (id: string, section: number) => ({ id, section, marked: true, playing: true });
      expect(r.heard).toEqual([played('p1', 0), played('p2', 0), played('p3', 0), played('q1', 2), played('q2', 2)]);
      expect(r).toMatchObject({ state: 'idle', section: 2, stillMarked: 0 });
    },
  );

  // Pausing at once leaves the page where playing sent it, so the wait for
  // the page turn cannot be outrun by the clip's end.
  it('turns to the page of the narrated paragraph, and unmarks it on pause without touching the text', async () => {
    const r = await w.run<{
      before: boolean;
      playing: { state: string; marked: boolean; same: boolean };
      paused: { state: string; marked: boolean };
      after: boolean;
    }>(
      `${OPEN}
      const doc = docs[0];
      const before = onScreen(0, 'p3');
      const shapeBefore = JSON.stringify(shape(doc));
      await mo.play({ section: 0, id: 'p3' });
      const playing = { state: mo.getState(), marked: marked(0, 'p3'), same: JSON.stringify(shape(doc)) === shapeBefore };
      mo.pause();
      const paused = { state: mo.getState(), marked: marked(0, 'p3') };
      const after = await until(() => onScreen(0, 'p3'), 'the page of the third paragraph');
      mo.stop();
      return { before, playing, paused, after };`,
      BOOK_CLASS,
    );
    expect(r).toEqual({
      before: false,
      playing: { state: 'playing', marked: true, same: true },
      paused: { state: 'paused', marked: false },
      after: true,
    });
  });

  it('seeks to the fragment at a CFI while paused and resumes there, marked with our class when the book names none', async () => {
    const r = await w.run<{
      paused: { index: number | undefined; state: string; marked: boolean };
      resumed: string;
      next: string;
      background: string;
      stopped: { state: string; active: unknown; marked: boolean };
    }>(`${OPEN}
      const first = nextEvent(mo, 'active');
      await mo.play({ section: 0, index: 0 });
      await first;
      mo.pause();
      // Leaf block 2 of the first chapter is the second paragraph: a CFI inside its text.
      const [cfi] = await book.cfisForSection(0, [{ blockIndex: 2, start: 4, end: 10 }]);
      await mo.seek({ cfi });
      const paused = { index: mo.active()?.index, state: mo.getState(), marked: marked(0, 'p2') };
      const next = nextEvent(mo, 'active', 30000);
      await mo.resume();
      const resumed = mo.getState() === 'playing' && marked(0, 'p2') && mo.activeClass;
      const background = getComputedStyle(el(0, 'p2')).backgroundColor;
      const after = await next;
      mo.stop();
      return { paused, resumed, next: after.fragment.textId, background,
        stopped: { state: mo.getState(), active: mo.active(), marked: marked(0, 'p3') } };`);
    expect(r.paused).toEqual({ index: 1, state: 'paused', marked: false });
    expect(r.resumed).toBe('ovra-mo-active');
    expect(r.next).toBe('p3');
    expect(r.background).not.toMatch(/^(transparent|rgba\(0, 0, 0, 0\))$/);
    expect(r.stopped).toEqual({ state: 'idle', active: null, marked: false });
  });
});
