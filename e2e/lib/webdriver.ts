// A small WebKitWebDriver client that drives the real executable: it starts
// the driver on a free port, opens a session whose browser is build/ovra in
// automation mode, runs scripts in the page and closes everything again.

import { spawn, type ChildProcess } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { DESKTOP, missing, OVRA_BINARY, WEBDRIVER } from './requirements';

export { OVRA_BINARY };

export const canDriveApp = (): boolean => missing(DESKTOP).length === 0;

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

// The processes a process started, read from procfs.
function childPids(pid: number): number[] {
  const found: number[] = [];
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      const text = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      if (text) found.push(...text.split(/\s+/).map(Number));
    }
  } catch {
    // The process is gone.
  }
  return found;
}

function descendantPids(pid: number): number[] {
  const children = childPids(pid);
  return [...children, ...children.flatMap(descendantPids)];
}

function isRunning(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return !/^\d+ \(.*\) Z/.test(stat);
  } catch {
    return false;
  }
}

export async function waitFor<T>(probe: () => T | undefined | false, what: string, timeoutMs = 10_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

export interface AppSessionOptions {
  // The environment of the driver and so of the app (HOME, XDG_* dirs).
  env?: NodeJS.ProcessEnv;
  args?: string[];
  // Page to open once the session exists; null opens nothing.
  url?: string | null;
}

export class AppSession {
  readonly #driver: ChildProcess;
  readonly #base: string;
  readonly #path: string;
  readonly appPid: number;

  private constructor(driver: ChildProcess, base: string, sessionId: string, appPid: number) {
    this.#driver = driver;
    this.#base = base;
    this.#path = `/session/${sessionId}`;
    this.appPid = appPid;
  }

  static async start(options: AppSessionOptions = {}): Promise<AppSession> {
    const port = await freePort();
    const driver = spawn(WEBDRIVER, [`--port=${port}`], {
      stdio: process.env.OVRA_E2E_APP_LOG ? 'inherit' : 'ignore',
      env: options.env ?? process.env,
    });
    const base = `http://127.0.0.1:${port}`;
    try {
      await waitForDriver(driver, base);
      const created = (await callDriver(base, 'POST', '/session', {
        capabilities: {
          alwaysMatch: {
            'webkitgtk:browserOptions': { binary: OVRA_BINARY, args: ['--automation', ...(options.args ?? [])] },
          },
        },
      })) as { sessionId: string };
      const appPid = await waitFor(() => childPids(driver.pid ?? 0)[0], 'the app process');
      const session = new AppSession(driver, base, created.sessionId, appPid);
      await session.setTimeouts({ script: 30_000 });
      const url = options.url === undefined ? 'ovra-app://localhost/index.html' : options.url;
      if (url) {
        await session.navigate(url);
        // The start page's documents show a build-time picture of the page
        // until the app's first render replaces it.
        if (url.startsWith('ovra-app:')) {
          await session.run(
            `while (document.querySelector('[data-ovra-boot]')) await new Promise((r) => setTimeout(r, 10));`,
          );
        }
      }
      return session;
    } catch (error) {
      driver.kill('SIGTERM');
      throw error;
    }
  }

  async navigate(url: string): Promise<void> {
    await this.#call('POST', '/url', { url });
  }

  // Runs the body of an async function in the page; its arguments are
  // `args`. Resolves with the returned value, rejects with a thrown error.
  async run<T>(body: string, ...args: unknown[]): Promise<T> {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
        .then((value) => done({ value }), (error) => done({ error: String((error && error.stack) || error) }));`;
    const outcome = (await this.#call('POST', '/execute/async', { script, args })) as { value?: T; error?: string };
    if (outcome.error !== undefined) throw new Error(outcome.error);
    return outcome.value as T;
  }

  // Later scripts run in the frame `window.frames[index]` of the current
  // browsing context; null goes back to the top.
  async switchToFrame(index: number | null): Promise<void> {
    await this.#call('POST', '/frame', { id: index });
  }

  // WebDriver timeouts in milliseconds: script, pageLoad, implicit.
  async setTimeouts(timeouts: { script?: number; pageLoad?: number }): Promise<void> {
    await this.#call('POST', '/timeouts', timeouts);
  }

  async windowHandles(): Promise<string[]> {
    return (await this.#call('GET', '/window/handles')) as string[];
  }

  // Ends the session and waits for the app and the engine's helper
  // processes to quit, so nothing writes into the app's folders afterwards.
  async close(): Promise<void> {
    const processes = [this.appPid, ...descendantPids(this.appPid)];
    await this.#call('DELETE', '').catch(() => undefined);
    try {
      await waitFor(() => processes.every((pid) => !isRunning(pid)), 'the app to quit');
    } finally {
      this.#driver.kill('SIGTERM');
    }
  }

  #call(method: string, path: string, body?: unknown): Promise<unknown> {
    return callDriver(this.#base, method, this.#path + path, body);
  }
}

// One WebDriver call; an error answer throws with what the driver said.
export async function callDriver(base: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const response = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = (await response.json()) as { value: unknown };
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(json.value).slice(0, 500)}`);
  return json.value;
}

const DRIVER_START_MS = 30_000;
const DRIVER_POLL_MS = 25;

/**
 * Resolves once the driver answers that it is ready for a session. It says
 * nothing when it starts listening, so its status is asked for until then;
 * a driver that exits, or stays silent past the deadline, fails the wait.
 */
export async function waitForDriver(driver: ChildProcess, base: string): Promise<void> {
  const end = Date.now() + DRIVER_START_MS;
  for (;;) {
    const status = (await callDriver(base, 'GET', '/status').catch(() => null)) as { ready?: boolean } | null;
    if (status && status.ready !== false) return;
    if (driver.exitCode !== null || driver.signalCode !== null) {
      throw new Error(`WebKitWebDriver exited (${driver.signalCode ?? driver.exitCode}) before answering at ${base}`);
    }
    if (Date.now() > end)
      throw new Error(`Timed out after ${DRIVER_START_MS} ms waiting for WebKitWebDriver at ${base}`);
    await new Promise((resolve) => setTimeout(resolve, DRIVER_POLL_MS));
  }
}
