// The real executable in its window: the page loads from the internal scheme,
// the bridge answers the top frame and nothing else, a second start hands its
// deep link to the running app, and the scheme serves routes as documents.

import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { AppSession, OVRA_BINARY, waitFor } from '../lib/webdriver';
import { DESKTOP, describeWith } from '../lib/requirements';
import { call, invoke, makeTempHome, type TempHome } from './lib/hostApp';

describeWith(DESKTOP, 'the desktop host', () => {
  let home: TempHome;
  let app: AppSession;

  beforeAll(async () => {
    home = makeTempHome();
    app = await AppSession.start({ env: home.env });
    await app.run(
      `if (document.readyState !== 'complete') await new Promise((r) => addEventListener('load', r, { once: true }));`,
    );
  });
  afterAll(async () => {
    await app?.close();
    home?.remove();
  });

  it('loads the app from its own origin and answers commands', async () => {
    const page = await app.run<{ origin: string; title: string; handler: boolean }>(
      `return { origin: location.origin, title: document.title, handler: !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ovra) };`,
    );
    // The handler lives in the isolated world only; the page cannot reach it.
    expect(page).toEqual({ origin: 'ovra-app://localhost', title: 'Ovra', handler: false });
    // Engine features the web application relies on.
    const features = await app.run<{ languages: string[]; storage: boolean; secure: boolean }>(
      `return { languages: navigator.languages, storage: typeof navigator.storage?.estimate === 'function', secure: isSecureContext };`,
    );
    expect(features.languages).not.toContain('C');
    expect(features.languages.length).toBeGreaterThan(0);
    expect(features).toMatchObject({ storage: true, secure: true });
    expect(await invoke(app, 'plugin:deep-link|get_current')).toEqual({ ok: true, result: null });
    expect(await invoke(app, 'plugin:nope|nothing')).toMatchObject({ ok: false, error: { code: 'not_found' } });
    expect(await invoke(app, 'plugin:store|get', { rid: 'x', key: 1 })).toMatchObject({
      ok: false,
      error: { code: 'invalid_argument' },
    });
  });

  it('serves each route as its own document and unknown paths as the root document', async () => {
    const cases = [
      { path: '/settings/srs', asset: '/settings/srs/index.html', html: true },
      { path: '/library/', asset: '/library/index.html', html: true },
      { path: '/no/such/page', asset: '/index.html', html: true },
      { path: '/manifest.webmanifest', asset: '/manifest.webmanifest', html: false },
    ];
    const served = await app.run<
      Array<{ asset: string | null; type: string | null; csp: string | null; meta: string | null }>
    >(
      `return Promise.all(args[0].map(async (path) => {
        const response = await fetch(path);
        const meta = /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(await response.text());
        return { asset: response.headers.get('x-ovra-asset'), type: response.headers.get('content-type'),
                 csp: response.headers.get('content-security-policy'), meta: meta ? meta[1] : null };
      }));`,
      cases.map((c) => c.path),
    );
    cases.forEach((c, i) => {
      const got = served[i];
      expect(got?.asset, c.path).toBe(c.asset);
      if (c.html) {
        expect(got?.type).toMatch(/^text\/html/);
        expect(got?.csp).toContain("object-src 'none'");
        expect(got?.csp).not.toMatch(/https?:/);
        // Book frames inherit both, and a book's script files become blob: URLs.
        expect(got?.csp).not.toContain('blob:');
        expect(got?.meta).toContain("script-src 'self'");
        expect(got?.meta).not.toContain('blob:');
      } else {
        expect(got?.csp).toBeNull();
      }
    });
  });

  it('answers the bridge paths only as they are meant to be used', async () => {
    const statuses = await app.run<number[]>(`return Promise.all([
      fetch('/__bridge/blob/00000000000000000000000000000000').then((r) => r.status),
      fetch('/__bridge/upload').then((r) => r.status),
      fetch('/__bridge/elsewhere').then((r) => r.status),
    ]);`);
    expect(statuses).toEqual([404, 405, 404]);
    // Reading a FormData body would bring the host down; it is refused, and
    // the host is still there for the next upload.
    const uploads = await app.run<number[]>(`
      const form = new FormData();
      form.append('field', 'value');
      const refused = await fetch('/__bridge/upload', { method: 'POST', body: form });
      const accepted = await fetch('/__bridge/upload', { method: 'POST', body: new Uint8Array([1, 2]).buffer });
      return [refused.status, accepted.status];`);
    expect(uploads).toEqual([415, 200]);
  });

  it('refuses to open anything but mailto, tel and web links', async () => {
    const cases: Array<[string, unknown, string]> = [
      ['plugin:opener|open_url', { url: 'file:///etc/passwd' }, 'not_allowed'],
      ['plugin:opener|open_url', { url: 'javascript:alert(1)' }, 'not_allowed'],
      ['plugin:opener|open_url', { url: 'ovra-app://localhost/index.html' }, 'not_allowed'],
      ['plugin:opener|open_path', { path: 'relative/file.txt' }, 'invalid_argument'],
      ['plugin:opener|open_path', { path: join(home.dir, 'missing.txt') }, 'not_found'],
      ['plugin:opener|reveal_item_in_dir', { path: join(home.dir, 'missing.txt') }, 'not_found'],
    ];
    for (const [cmd, args, code] of cases) {
      expect(await invoke(app, cmd, args), `${cmd} ${JSON.stringify(args)}`).toMatchObject({
        ok: false,
        error: { code },
      });
    }
  });

  it('keeps the window on the app and opens no new ones', async () => {
    expect(
      await app.run(`return window.open('/library') === null && window.open('https://example.com/') === null;`),
    ).toBe(true);
    // A refused navigation never loads, so the driver gives up waiting.
    await app.setTimeouts({ pageLoad: 1_500 });
    await app.navigate('https://example.com/').catch(() => undefined);
    await app.setTimeouts({ pageLoad: 30_000 });
    expect(await app.run('return location.origin;')).toBe('ovra-app://localhost');
    expect(await app.windowHandles()).toHaveLength(1);
  });

  it('takes no commands from frames inside the page', async () => {
    // The second is how the book renderer frames its sections. The page's
    // policy admits no script a frame could bring, so the request is sent
    // from inside the frame through the driver, as a frame's script would.
    const frames = {
      'blob document': '',
      'sandboxed section frame': 'allow-same-origin allow-scripts',
    };
    for (const [label, sandbox] of Object.entries(frames)) {
      const store = `frame-${sandbox ? 'sandboxed' : 'plain'}.json`;
      const index = await app.run<number>(
        `const frame = document.createElement('iframe');
        frame.id = 'probe-frame';
        if (args[0]) frame.sandbox = args[0];
        const loaded = new Promise((resolve) => frame.addEventListener('load', resolve, { once: true }));
        frame.src = URL.createObjectURL(new Blob(['<p>frame</p>'], { type: 'text/html' }));
        document.body.appendChild(frame);
        await loaded;
        return Array.from({ length: frames.length }, (_, i) => frames[i]).indexOf(frame.contentWindow);`,
        sandbox,
      );
      await app.switchToFrame(index);
      let seen: { reply: unknown; handler: boolean };
      try {
        seen = await app.run(
          `const replied = new Promise((resolve) => addEventListener('message', function on(event) {
            if (!event.data || event.data.ovraBridge !== 'reply' || event.data.id !== 7) return;
            removeEventListener('message', on);
            resolve(event.data);
          }));
          parent.postMessage({ ovraBridge: 'request', id: 7, cmd: 'plugin:store|load', args: { path: args[0] } }, '*');
          return { reply: await replied, handler: !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ovra) };`,
          store,
        );
      } finally {
        await app.switchToFrame(null);
        await app.run(`document.getElementById('probe-frame')?.remove();`);
      }
      expect(seen.handler, label).toBe(false);
      expect(seen.reply, label).toMatchObject({
        ovraBridge: 'reply',
        id: 7,
        ok: false,
        error: { code: 'not_allowed' },
      });
      // The refused command really did nothing.
      expect(await call(app, 'plugin:store|get_store', { path: store }), label).toBeNull();
    }
  });

  it('registers itself as the handler of ovra: links', async () => {
    const entry = join(home.dir, 'data', 'applications', 'ai.ovra.app-handler.desktop');
    const mimeapps = join(home.dir, 'config', 'mimeapps.list');
    await waitFor(() => existsSync(entry) && existsSync(mimeapps), 'the desktop entry and mimeapps.list');
    expect(readFileSync(entry, 'utf8')).toContain('x-scheme-handler/ovra');
    expect(readFileSync(entry, 'utf8')).toContain(OVRA_BINARY);
    expect(readFileSync(mimeapps, 'utf8')).toMatch(
      /\[Default Applications\][^[]*x-scheme-handler\/ovra=ai\.ovra\.app-handler\.desktop/,
    );
  });

  it("hands a second start's deep link to the running app and exits", async () => {
    await app.run(`
      globalThis.deepLinks = [];
      addEventListener('message', (event) => {
        const data = event.data;
        if (event.source === window && data && data.ovraBridge === 'event' && data.event === 'deep-link://new-url') deepLinks.push(data.payload);
      });`);
    await call(app, 'plugin:event|listen', { event: 'deep-link://new-url' });
    const link = 'ovra://auth-callback?code=abc';
    const started = Date.now();
    const second = spawn(OVRA_BINARY, [link], { env: home.env, stdio: 'ignore' });
    const exitCode = await new Promise<number | null>((resolve) => second.on('exit', (code) => resolve(code)));
    expect(exitCode).toBe(0);
    expect(Date.now() - started).toBeLessThan(5_000);
    await app.run(`while (deepLinks.length === 0) await new Promise((r) => setTimeout(r, 20));`);
    expect(await app.run('return deepLinks;')).toEqual([[link]]);
    expect(await call(app, 'plugin:deep-link|get_current')).toEqual([link]);
    expect(await app.windowHandles()).toHaveLength(1);
  });
});
