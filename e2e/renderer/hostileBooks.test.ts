// Hostile books in the real webview: the section preparation against each
// trick in WebKit's own parsers, and a book full of tricks opened in the
// engine, with a loopback beacon that counts every request a book could
// make. No book script may run, nothing may leave, and a book frame gets
// no way to the host.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { eventually } from '../lib/eventually';
import { describeWith } from '../lib/requirements';
import { startStaticServer, type StaticServer } from '../lib/staticServer';
import { hostileBook } from './lib/hostileBook';
import { MARKUP_CASES, MARKUP_INVARIANTS, MARKUP_REPORT } from './lib/hostileMarkup';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;
let beacon: StaticServer;

const OPEN = `
  const [entries, png, count] = args;
  globalThis.__hostileRan = [];
  const files = entries.map((e) => (e.name === png ? { name: e.name, data: harness.fixtures.makePng(20, 10, [0, 120, 0]) } : e));
  const docs = {};
  const book = await harness.engine.openBook({ container: freshContainer(800, 600),
    file: fileOf(harness.fixtures.writeZip(files), 'hostile.epub'), onSectionLoad: (doc, index) => { docs[index] = doc; } });
  // Each section is shown (laid out once its navigation resolves) until it
  // and everything it loads have finished.
  globalThis.hostile = { book, docs, show: async (i) => {
    await book.goTo(i);
    const doc = await until(() => docs[i], 'section ' + i);
    await until(() => doc.readyState === 'complete', 'section ' + i + ' to finish loading');
    return doc;
  } };
  for (let i = 0; i < count; i++) await hostile.show(i);
  return true;
`;

describeWith(webkitRequirements(), 'hostile books in WebKit', () => {
  beforeAll(async () => {
    beacon = await startStaticServer({ routes: { '/': () => ({ body: '', type: 'text/plain' }) } });
    w = await openWebKit();
    await w.run(MARKUP_REPORT);
    const book = hostileBook(beacon.origin);
    await w.run(OPEN, book.entries, book.png, book.sections.length);
  }, 120_000);
  afterAll(async () => {
    await w?.close();
    await beacon?.close();
  });

  it.each(MARKUP_CASES)('prepares $name', async ({ text, type, options, expect: own }) => {
    const report = await w.run(`return markupReport(args[0], args[1], args[2]);`, text, type, options ?? {});
    expect(report).toMatchObject({ ...MARKUP_INVARIANTS, ...own });
  });

  it('runs no book script and lets nothing leave the book', async () => {
    // The renderer copies a section's background into the page, beyond any section policy.
    const copied = await w.run<string[]>(
      `
      const found = [];
      const walk = (root) => { for (const el of root.querySelectorAll('[style]')) if (el.getAttribute('style').includes(args[0])) found.push(el.localName); for (const el of root.querySelectorAll('*')) if (el.shadowRoot) walk(el.shadowRoot); };
      walk(document);
      return found;`,
      beacon.origin,
    );
    expect(copied).toEqual([]);
    // The page itself can reach the beacon, so silence from the book means something.
    await w.run(`new Image().src = args[0] + '/control'; return true;`, beacon.origin);
    await eventually(() => beacon.requests.includes('/control'), true);
    expect(beacon.requests.filter((path) => path !== '/control')).toEqual([]);
    expect(await w.run(`return globalThis.__hostileRan;`)).toEqual([]);
  });

  it('reports web, image-map and SVG links as outside links and follows none', async () => {
    const sections = hostileBook(beacon.origin).sections;
    const targets: Array<[string, string, string]> = [
      ['links.xhtml', '#web', '/a-link'],
      ['links.xhtml', '#map', '/area'],
      ['links.xhtml', '#svg-link', '/svg-link'],
    ];
    for (const [href, selector, path] of targets) {
      const at = await w.run<{ x: number; y: number }>(
        `const doc = await hostile.show(args[0]);
        const r = doc.querySelector(args[1]).getBoundingClientRect();
        const f = doc.defaultView.frameElement.getBoundingClientRect();
        globalThis.clicked = nextEvent(hostile.book, 'external-link');
        return { x: f.x + r.x + Math.min(r.width / 2, 20), y: f.y + r.y + r.height / 2 };`,
        sections.findIndex((s) => s.href === href),
        selector,
      );
      await w.click(at.x, at.y);
      expect(await w.run<string>(`return await globalThis.clicked;`)).toBe(beacon.origin + path);
    }
    await w.run(`new Image().src = args[0] + '/after-links'; return true;`, beacon.origin);
    await eventually(() => beacon.requests.includes('/after-links'), true);
    expect(beacon.requests.filter((p) => p !== '/control' && p !== '/after-links')).toEqual([]);
  });

  it('gives a book frame no way to the host', async ({ skip }) => {
    if (!w.usingApp) skip();
    // Run inside the section frame, as a book script would if one ever ran.
    const { frame } = await w.run<{ frame: unknown }>(
      `const doc = await hostile.show(0);
      return { frame: doc.defaultView.frameElement };`,
    );
    await w.frame(frame);
    let probe: { handler: boolean; reply: unknown; parentScript: string };
    try {
      probe = await w.run(`
        const replied = new Promise((resolve) => addEventListener('message', function on(event) {
          if (!event.data || event.data.ovraBridge !== 'reply' || event.data.id !== 'book') return;
          removeEventListener('message', on);
          resolve(event.data);
        }));
        parent.postMessage({ ovraBridge: 'request', id: 'book', cmd: 'plugin:store|load', args: { path: 'hostile.json' } }, '*');
        // A script file of the book's, put into the page: the page's policy must refuse it.
        const script = parent.document.createElement('script');
        script.src = URL.createObjectURL(new Blob(['top.__hostileRan.push("in-page")'], { type: 'text/javascript' }));
        const parentScript = await new Promise((resolve) => {
          script.onload = () => resolve('ran');
          script.onerror = () => resolve('refused');
          parent.document.head.append(script);
        });
        return { handler: !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ovra), reply: await replied, parentScript };`);
    } finally {
      await w.frame(null);
    }
    expect(probe).toMatchObject({
      handler: false,
      parentScript: 'refused',
      reply: { ok: false, error: { code: 'not_allowed' } },
    });
    expect(await w.run(`return globalThis.__hostileRan;`)).toEqual([]);
  });
});
