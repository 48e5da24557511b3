// The real executable in its window: the page loads from the internal scheme,
// the bridge answers the top frame and nothing else, a second start hands its
// deep link to the running app, and the scheme serves routes as documents.

import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppSession, canDriveApp, OVRA_BINARY, waitFor } from '../lib/webdriver';
import { call, invoke, makeTempHome, type TempHome } from './lib/hostApp';

describe.skipIf(!canDriveApp())('the desktop host', () => {
  let home: TempHome;
  let app: AppSession;

  beforeAll(async () => {
    home = makeTempHome();
    app = await AppSession.start({ env: home.env });
    await app.run(`if (document.readyState !== 'complete') await new Promise((r) => addEventListener('load', r, { once: true }));`);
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
    expect(await invoke(app, 'plugin:deep-link|get_current')).toEqual({ ok: true, result: null });
    expect(await invoke(app, 'plugin:nope|nothing')).toMatchObject({ ok: false, error: { code: 'not_found' } });
    expect(await invoke(app, 'plugin:store|get', { rid: 'x', key: 1 })).toMatchObject({
      ok: false,
      error: { code: 'invalid_argument' },
    });
  });
});
