// Shared set-up of the host journeys: a throw-away home for each app, and a
// command call made the way the web application makes it.

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { AppSession } from '../../lib/webdriver';

export interface TempHome {
  dir: string;
  env: NodeJS.ProcessEnv;
  dataDir: string;
  remove(): void;
}

export function makeTempHome(): TempHome {
  const dir = mkdtempSync(join(tmpdir(), 'ovra-host-'));
  const env = {
    ...process.env,
    HOME: dir,
    XDG_DATA_HOME: join(dir, 'data'),
    XDG_CONFIG_HOME: join(dir, 'config'),
    XDG_CACHE_HOME: join(dir, 'cache'),
    // No accessibility bus: it only slows every start down.
    NO_AT_BRIDGE: '1',
  };
  return {
    dir,
    env,
    dataDir: join(dir, 'data', 'ai.ovra.app'),
    // The engine's helper processes may still be writing caches as the app quits.
    remove: () => rmSync(dir, { recursive: true, force: true, maxRetries: 10 }),
  };
}

export type BridgeReply<T = unknown> =
  { ok: true; result: T } | { ok: false; error: { code: string; message: string } };

// Posts a bridge request from the page's main world and waits for its reply.
export const INVOKE_IN_PAGE = `
  globalThis.ovraInvoke = (cmd, args) => new Promise((resolve) => {
    const id = 'e2e-' + crypto.randomUUID();
    const onMessage = (event) => {
      const data = event.data;
      if (event.source !== window || !data || data.ovraBridge !== 'reply' || data.id !== id) return;
      window.removeEventListener('message', onMessage);
      resolve(data);
    };
    window.addEventListener('message', onMessage);
    window.postMessage({ ovraBridge: 'request', id, cmd, args }, location.origin);
  });`;

export async function invoke<T = unknown>(app: AppSession, cmd: string, args: unknown = {}): Promise<BridgeReply<T>> {
  const reply = await app.run<BridgeReply<T> & { ovraBridge?: string; id?: string }>(
    `${INVOKE_IN_PAGE}; return await ovraInvoke(args[0], args[1]);`,
    cmd,
    args,
  );
  delete reply.ovraBridge;
  delete reply.id;
  return reply;
}

// The result of a call that must succeed.
export async function call<T = unknown>(app: AppSession, cmd: string, args: unknown = {}): Promise<T> {
  const reply = await invoke<T>(app, cmd, args);
  if (!reply.ok) throw new Error(`${cmd} failed: ${reply.error.code}: ${reply.error.message}`);
  return reply.result;
}
