// WebKitGTK driven through WebKitWebDriver. It drives our own executable
// (the page is the app's library route, and the harness is handed over as a
// classic script through WebDriver, which runs it whatever the page's policy
// admits as a script source), or Debian's MiniBrowser on the same engine when
// OVRA_WEBKIT_MINIBROWSER=1 asks for it (the page comes from the loopback
// harness server).

import { spawn, type ChildProcess } from 'node:child_process';
import { bundleHarness, HARNESS_GLOBAL } from './bundle';
import { PAGE_HELPERS } from './pageHelpers';
import { startServer, type HarnessServer } from './server';
import { DESKTOP, display, file, OVRA_BINARY, WEBDRIVER, type Requirement } from '../../lib/requirements';
import { callDriver, freePort, waitForDriver } from '../../lib/webdriver';

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const miniBrowserAsked = (): boolean => process.env.OVRA_WEBKIT_MINIBROWSER === '1';

export const webkitRequirements = (): readonly Requirement[] =>
  miniBrowserAsked() ? [file(WEBDRIVER, 'WebKitWebDriver'), file(MINIBROWSER, 'MiniBrowser'), display] : DESKTOP;

export interface WebKitPage {
  /** Runs `body` (an async function body) in the page with `args`, returning its JSON result. */
  run<T>(body: string, ...args: unknown[]): Promise<T>;
  /**
   * Later `run`s go to a frame of the current context: an iframe element a
   * `run` returned (frames in shadow trees have no index), or null for the top.
   */
  frame(element: unknown): Promise<void>;
  /** Clicks at top-level page coordinates through real pointer input. */
  click(x: number, y: number): Promise<void>;
  usingApp: boolean;
  close(): Promise<void>;
}

/** `entry`: the harness module handed to the page, the engine's by default. */
export async function openWebKit(entry?: URL): Promise<WebKitPage> {
  const port = await freePort();
  const driver: ChildProcess = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = (method: string, path: string, body?: unknown) => callDriver(base, method, path, body);
  await waitForDriver(driver, base);
  const usingApp = !miniBrowserAsked();
  const session = (await call('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary: usingApp ? OVRA_BINARY : MINIBROWSER, args: ['--automation'] },
      },
    },
  })) as { sessionId: string };
  const s = `/session/${session.sessionId}`;
  const bundle = await bundleHarness(usingApp ? 'iife' : 'esm', entry);
  let server: HarnessServer | null = null;
  const run = async <T>(body: string, ...args: unknown[]): Promise<T> =>
    (await call('POST', `${s}/execute/async`, {
      script: `const done = arguments[arguments.length - 1]; (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1)).then((v) => done({ ok: v }), (e) => done({ error: e && e.stack ? String(e) + "\\n" + e.stack : String(e) }));`,
      args,
    }).then((v) => {
      const r = v as { ok?: T; error?: string };
      if (r.error) throw new Error(r.error);
      return r.ok as T;
    })) as T;
  await call('POST', `${s}/timeouts`, { script: 60_000 });
  if (usingApp) {
    await call('POST', `${s}/url`, { url: 'ovra-app://localhost/library' });
    // The bundle's `var` is local to the script WebDriver wraps it in.
    await call('POST', `${s}/execute/sync`, {
      script: `${bundle}\nglobalThis.${HARNESS_GLOBAL} = ${HARNESS_GLOBAL}; return true;`,
      args: [],
    });
  } else {
    server = await startServer(bundle);
    await call('POST', `${s}/url`, { url: server.url });
    await run(`globalThis.harness = await import('/harness.js'); return true;`);
  }
  await run(`${PAGE_HELPERS}; return true;`);
  return {
    run,
    usingApp,
    async frame(element) {
      await call('POST', `${s}/frame`, { id: element ?? null });
    },
    async click(x, y) {
      await call('POST', `${s}/actions`, {
        actions: [
          {
            type: 'pointer',
            id: 'mouse',
            parameters: { pointerType: 'mouse' },
            actions: [
              { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
              { type: 'pointerDown', button: 0 },
              { type: 'pointerUp', button: 0 },
            ],
          },
        ],
      });
    },
    async close() {
      await call('DELETE', s).catch(() => undefined);
      driver.kill('SIGTERM');
      await server?.close();
    },
  };
}
