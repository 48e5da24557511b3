// What the host keeps for the page between runs: store files that survive a
// restart (saved on request, automatically, and at quit), and secrets in the
// desktop's secret service running on the test's session bus. The restart
// also brings the deep link the app was started with.

import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { AppSession, waitFor } from '../lib/webdriver';
import { DESKTOP, describeWith, file, need } from '../lib/requirements';
import { call, invoke, makeTempHome, type TempHome } from './lib/hostApp';

const KEYRING = '/usr/bin/gnome-keyring-daemon';

describeWith(DESKTOP, 'what the host keeps', () => {
  let home: TempHome;
  let keyring: ChildProcess | null = null;

  beforeAll(() => {
    home = makeTempHome();
  });
  afterAll(async () => {
    if (keyring && keyring.exitCode === null) {
      const exited = new Promise((resolve) => keyring?.once('exit', resolve));
      keyring.kill('SIGTERM');
      await exited;
    }
    home?.remove();
  });

  it('keeps store values across a restart', async () => {
    mkdirSync(home.dataDir, { recursive: true });
    writeFileSync(join(home.dataDir, 'damaged.json'), '{ not json');

    const first = await AppSession.start({ env: home.env });
    try {
      const rid = await call<number>(first, 'plugin:store|load', {
        path: 'settings.json',
        options: { defaults: { theme: 'light' } },
      });
      expect(await call(first, 'plugin:store|get', { rid, key: 'theme' })).toEqual(['light', true]);
      await call(first, 'plugin:store|set', { rid, key: 'saved', value: { nested: [1, 'two', null] } });
      await call(first, 'plugin:store|save', { rid });
      expect(JSON.parse(readFileSync(join(home.dataDir, 'settings.json'), 'utf8'))).toMatchObject({
        saved: { nested: [1, 'two', null] },
      });

      // Written by the automatic save, without asking.
      const auto = await call<number>(first, 'plugin:store|load', { path: 'auto.json', options: { autoSave: 50 } });
      await call(first, 'plugin:store|set', { rid: auto, key: 'count', value: 3 });
      await waitFor(() => existsSync(join(home.dataDir, 'auto.json')), 'the automatic save');

      // Written only when the app quits.
      const late = await call<number>(first, 'plugin:store|load', { path: 'late.json', options: { autoSave: false } });
      await call(first, 'plugin:store|set', { rid: late, key: 'atQuit', value: true });
      expect(await call(first, 'plugin:store|delete', { rid, key: 'theme' })).toBe(true);
      expect(await call(first, 'plugin:store|get_store', { path: 'settings.json' })).toBe(rid);

      // Unreadable stores and unsafe names are refused; the file stays.
      expect(await invoke(first, 'plugin:store|load', { path: 'damaged.json' })).toMatchObject({
        ok: false,
        error: { code: 'io' },
      });
      expect(await invoke(first, 'plugin:store|load', { path: '../escape.json' })).toMatchObject({ ok: false });
    } finally {
      await first.close();
    }
    expect(readFileSync(join(home.dataDir, 'damaged.json'), 'utf8')).toBe('{ not json');

    // Started by the desktop with a sign-in link this time.
    const link = 'ovra://auth-callback?code=cold';
    const second = await AppSession.start({ env: home.env, args: ['--ignored-option', link] });
    try {
      expect(await call(second, 'plugin:deep-link|get_current')).toEqual([link]);
      expect(await call(second, 'plugin:store|get_store', { path: 'settings.json' })).toBeNull();
      const rid = await call<number>(second, 'plugin:store|load', {
        path: 'settings.json',
        options: { defaults: { theme: 'light' } },
      });
      expect(await call(second, 'plugin:store|entries', { rid })).toEqual([['saved', { nested: [1, 'two', null] }]]);
      const late = await call<number>(second, 'plugin:store|load', { path: 'late.json' });
      expect(await call(second, 'plugin:store|get', { rid: late, key: 'atQuit' })).toEqual([true, true]);
      const auto = await call<number>(second, 'plugin:store|load', { path: 'auto.json' });
      expect(await call(second, 'plugin:store|values', { rid: auto })).toEqual([3]);
    } finally {
      await second.close();
    }
  });

  it('fails secret commands with a clear error when no secret service can be reached', async () => {
    // A session bus address that leads nowhere: nothing may fall back to
    // keeping the secret anywhere else.
    const app = await AppSession.start({
      env: { ...home.env, DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(home.dir, 'no-bus')}` },
    });
    try {
      const unavailable = {
        ok: false,
        error: { code: 'unavailable', message: 'No secret service is available on this desktop' },
      };
      expect(await invoke(app, 'plugin:secret|set', { name: 'webdav-password', value: 'hunter2' })).toEqual(
        unavailable,
      );
      expect(await invoke(app, 'plugin:secret|get', { name: 'webdav-password' })).toEqual(unavailable);
      expect(await invoke(app, 'plugin:secret|delete', { name: 'webdav-password' })).toEqual(unavailable);
    } finally {
      await app.close();
    }
    // grep lists every file under the home that holds the value: none may.
    expect(spawnSync('grep', ['-rl', 'hunter2', home.dir], { encoding: 'utf8' }).stdout).toBe('');
  });

  it('stores, reads and deletes a secret in the secret service', async (context) => {
    need([file(KEYRING, 'gnome-keyring')], context);
    // A keyring of our own on the test's bus, unlocked with an empty password
    // (one empty line; with no line at all it creates no login keyring and
    // the first write would wait on an unlock prompt).
    keyring = spawn(KEYRING, ['--replace', '--foreground', '--unlock', '--components=secrets'], {
      env: home.env,
      stdio: ['pipe', 'ignore', 'ignore'],
    });
    keyring.stdin?.end('\n');
    const app = await AppSession.start({ env: home.env });
    try {
      const name = 'webdav-password';
      // The keyring may still be starting; the first answer tells.
      await waitFor(async () => (await invoke(app, 'plugin:secret|get', { name })).ok, 'the secret service', 10_000);
      expect(await call(app, 'plugin:secret|get', { name })).toBeNull();
      await call(app, 'plugin:secret|set', { name, value: 'hunter2 ✓' });
      expect(await call(app, 'plugin:secret|get', { name })).toBe('hunter2 ✓');
      await call(app, 'plugin:secret|delete', { name });
      expect(await call(app, 'plugin:secret|get', { name })).toBeNull();
      expect(await invoke(app, 'plugin:secret|set', { name: '', value: 'x' })).toMatchObject({
        ok: false,
        error: { code: 'invalid_argument' },
      });
    } finally {
      await app.close();
    }
  });
});
