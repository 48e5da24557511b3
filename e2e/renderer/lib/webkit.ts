// WebKitGTK driven through WebKitWebDriver. It drives our own executable
// (the page is the app's library route, and the harness is handed over as a
// blob module), or Debian's MiniBrowser on the same engine when
// OVRA_WEBKIT_MINIBROWSER=1 asks for it (the page comes from the loopback
// harness server).

import { spawn, type ChildProcess } from 'node:child_process';
import { bundleHarness } from './bundle';
import { PAGE_HELPERS } from './pageHelpers';
import { startServer, type HarnessServer } from './server';
import { DESKTOP, display, file, OVRA_BINARY, WEBDRIVER, type Requirement } from '../../lib/requirements';
import { freePort } from '../../lib/webdriver';

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const miniBrowserAsked = (): boolean => process.env.OVRA_WEBKIT_MINIBROWSER === '1';

export const webkitRequirements = (): readonly Requirement[] =>
  miniBrowserAsked() ? [file(WEBDRIVER, 'WebKitWebDriver'), file(MINIBROWSER, 'MiniBrowser'), display] : DESKTOP;

const DRIVER_START_MS = 30_000;
const DRIVER_POLL_MS = 25;

/**
 * Resolves once the driver answers that it is ready for a session. It says
 * nothing when it starts listening, so its status is asked for until then;
 * a driver that exits, or stays silent past the deadline, fails the wait.
 */
async function driverReady(
  driver: ChildProcess,
  status: () => Promise<{ ready?: boolean }>,
  port: number,
): Promise<void> {
  const end = Date.now() + DRIVER_START_MS;
  for (;;) {
    if (
      await status().then(
        (s) => s.ready !== false,
        () => false,
      )
    )
      return;
    if (driver.exitCode !== null || driver.signalCode !== null)
      throw new Error(
        `WebKitWebDriver exited (${driver.signalCode ?? driver.exitCode}) before answering on port ${port}`,
      );
    if (Date.now() > end)
      throw new Error(`timed out after ${DRIVER_START_MS} ms waiting for WebKitWebDriver to answer on port ${port}`);
    await new Promise((ok) => setTimeout(ok, DRIVER_POLL_MS));
  }
}

export interface WebKitPage {
  /** Runs `body` (an async function body) in the page with `args`, returning its JSON result. */
  run<T>(body: string, ...args: unknown[]): Promise<T>;
  /** Clicks at top-level page coordinates through real pointer input. */
  click(x: number, y: number): Promise<void>;
  usingApp: boolean;
  close(): Promise<void>;
}

export async function openWebKit(): Promise<WebKitPage> {
  const port = await freePort();
  const driver: ChildProcess = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method: string, path: string, body?: unknown) => {
    const res = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await res.json()) as { value: unknown };
    if (!res.ok) throw new Error(`WebDriver ${path}: ${JSON.stringify(json.value).slice(0, 500)}`);
    return json.value;
  };
  await driverReady(driver, () => call('GET', '/status') as Promise<{ ready?: boolean }>, port);
  const usingApp = !miniBrowserAsked();
  const session = (await call('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary: usingApp ? OVRA_BINARY : MINIBROWSER, args: ['--automation'] },
      },
    },
  })) as { sessionId: string };
  const s = `/session/${session.sessionId}`;
  const bundle = await bundleHarness();
  let server: HarnessServer | null = null;
  const run = async <T>(body: string, ...args: unknown[]): Promise<T> =>
    (await call('POST', `${s}/execute/async`, {
      script: `const done = arguments[arguments.length - 1]; (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1)).then((v) => done({ ok: v }), (e) => done({ error: String(e && e.stack || e) }));`,
      args,
    }).then((v) => {
      const r = v as { ok?: T; error?: string };
      if (r.error) throw new Error(r.error);
      return r.ok as T;
    })) as T;
  await call('POST', `${s}/timeouts`, { script: 60_000 });
  if (usingApp) {
    await call('POST', `${s}/url`, { url: 'ovra-app://localhost/library' });
    await run(
      `const url = URL.createObjectURL(new Blob([args[0]], { type: 'text/javascript' })); globalThis.harness = await import(url); return true;`,
      bundle,
    );
  } else {
    server = await startServer(bundle);
    await call('POST', `${s}/url`, { url: server.url });
    await run(`globalThis.harness = await import('/harness.js'); return true;`);
  }
  await run(`${PAGE_HELPERS}; return true;`);
  return {
    run,
    usingApp,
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
