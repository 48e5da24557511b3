// The frame in the real executable: the start document lands on the library
// inside the shell with its theme applied, moving through the palette and
// links stays inside the app's window, and unknown paths get the not-found page.
import { afterAll, beforeAll, expect, it } from 'vitest';
import { makeTempHome, type TempHome } from '../host/lib/hostApp';
import { AppSession } from '../lib/webdriver';
import { DESKTOP, describeWith } from '../lib/requirements';

// Resolves once the condition (an expression over the page) holds.
// (A thrown text, because errors of evaluated scripts carry no message
// through the driver here.)
const until = (condition: string) => `{
  const deadline = Date.now() + 15000;
  while (!(${condition})) {
    if (Date.now() > deadline) throw 'Timed out waiting for ' + ${JSON.stringify(condition)} + ' at ' + location.href + ': ' + document.body.innerText.slice(0, 200);
    await new Promise((r) => setTimeout(r, 50));
  }
}`;

describeWith(DESKTOP, 'the frame in the desktop window', () => {
  let home: TempHome;
  let app: AppSession;

  beforeAll(async () => {
    home = makeTempHome();
    app = await AppSession.start({ env: home.env });
  });

  afterAll(async () => {
    await app?.close();
    home?.remove();
  });

  it('opens the library inside the shell', async () => {
    await app.run(until(`document.querySelector('h1')?.textContent === 'My Studio'`));
    const state = await app.run<{ path: string; theme: string | undefined; welcome: boolean; palette: boolean }>(`
      return {
        path: location.pathname,
        theme: document.documentElement.dataset.theme,
        welcome: !!document.querySelector('[role="dialog"][aria-label="Welcome"]'),
        palette: !!document.querySelector('button[aria-label="Command palette"]'),
      };`);
    expect(state).toEqual({ path: '/library', theme: 'light', welcome: true, palette: true });
  });

  it('moves through the palette and links without leaving the window', async () => {
    const result = await app.run<{ rows: number; path: string; title: string | null | undefined }>(`
      document.querySelector('[role="dialog"][aria-label="Welcome"] button').click();
      ${until(`!document.querySelector('[role="dialog"][aria-label="Welcome"]')`)}
      document.querySelector('button[aria-label="Command palette"]').click();
      ${until(`document.querySelector('[role="dialog"][aria-label="Command palette"] [role="option"]')`)}
      const rows = document.querySelectorAll('[role="option"]').length;
      const radio = document.querySelector('[role="option"][data-command-id="nav.radio"]');
      radio.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
      ${until(`location.pathname === '/radio' && document.querySelector('h1')?.textContent === 'Radio'`)}
      document.querySelector('a[href="/podcasts"]').click();
      ${until(`location.pathname === '/podcasts' && document.querySelector('h1')?.textContent === 'Podcasts'`)}
      return { rows, path: location.pathname, title: document.querySelector('h1')?.textContent };`);
    expect(result.rows).toBeGreaterThan(20);
    expect(result).toMatchObject({ path: '/podcasts', title: 'Podcasts' });
  });

  it('decides the not-found page by the path itself', async () => {
    // A history entry, as the router makes one: the page stays the root
    // document while the path names no route.
    await app.run(`history.pushState({}, '', '/no/such/page'); dispatchEvent(new PopStateEvent('popstate'));`);
    await app.run(
      until(
        `location.pathname === '/no/such/page' && document.body.textContent.includes('This page could not be found.')`,
      ),
    );
  });
});
