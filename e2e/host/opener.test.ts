// The opener hands links, files and folders to the desktop. A throw-away
// home names a recording program as the default for web and mail links,
// text files and folders, and a stand-in file manager answers on the
// session bus, so the tests see exactly what the desktop was asked to do.

import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { AppSession, waitFor } from '../lib/webdriver';
import { DESKTOP, describeWith } from '../lib/requirements';
import { call, makeTempHome, type TempHome } from './lib/hostApp';

const FAKE_FILE_MANAGER = fileURLToPath(new URL('./fixtures/fake_file_manager.py', import.meta.url));
const HANDLED_TYPES = ['x-scheme-handler/https', 'x-scheme-handler/mailto', 'inode/directory', 'text/plain'];

function installRecordingHandler(home: TempHome, log: string): void {
  const program = join(home.dir, 'record-open');
  writeFileSync(program, `#!/bin/sh\nprintf '%s\\n' "$@" >> '${log}'\n`, { mode: 0o755 });
  const applications = join(home.dir, 'data', 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'record-open.desktop'),
    `[Desktop Entry]\nType=Application\nName=Record\nExec=${program} %u\nNoDisplay=true\nMimeType=${HANDLED_TYPES.join(';')};\n`,
  );
  mkdirSync(join(home.dir, 'config'), { recursive: true });
  writeFileSync(
    join(home.dir, 'config', 'mimeapps.list'),
    `[Default Applications]\n${HANDLED_TYPES.map((type) => `${type}=record-open.desktop`).join('\n')}\n`,
  );
}

const linesOf = (file: string): string[] =>
  existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];

describeWith(DESKTOP, 'the opener', () => {
  let home: TempHome;
  let app: AppSession;
  let opened: string;

  beforeAll(async () => {
    home = makeTempHome();
    opened = join(home.dir, 'opened.log');
    installRecordingHandler(home, opened);
    app = await AppSession.start({ env: home.env });
  });
  afterAll(async () => {
    await app?.close();
    home?.remove();
  });

  it('opens web and mail links and files with the desktop default', async () => {
    const note = join(home.dir, 'notes.txt');
    writeFileSync(note, 'hello');
    await call(app, 'plugin:opener|open_url', { url: 'https://example.org/a?b=1&c=2' });
    await call(app, 'plugin:opener|open_url', { url: 'mailto:reader@example.org?subject=Hi' });
    await call(app, 'plugin:opener|open_path', { path: note });
    const lines = await waitFor(() => (linesOf(opened).length >= 3 ? linesOf(opened) : undefined), 'three opens');
    expect(lines.slice(0, 2)).toEqual(['https://example.org/a?b=1&c=2', 'mailto:reader@example.org?subject=Hi']);
    expect([note, `file://${note}`]).toContain(lines[2]);
  });

  it('reveals an item in the file manager, or opens its folder when there is none', async () => {
    const folder = join(home.dir, 'books');
    const book = join(folder, 'a book.epub');
    mkdirSync(folder, { recursive: true });
    writeFileSync(book, 'x');
    const before = linesOf(opened).length;

    // No file manager on the bus: the folder opens instead.
    await call(app, 'plugin:opener|reveal_item_in_dir', { path: book });
    const fallback = await waitFor(() => linesOf(opened)[before], 'the folder to open');
    expect([folder, `file://${folder}`]).toContain(fallback);

    const shown = join(home.dir, 'shown.log');
    let manager: ChildProcess | undefined;
    try {
      manager = spawn(FAKE_FILE_MANAGER, [shown], { stdio: ['ignore', 'pipe', 'inherit'] });
      const lines = createInterface({ input: manager.stdout! })[Symbol.asyncIterator]();
      expect((await lines.next()).value).toBe('ready');
      await call(app, 'plugin:opener|reveal_item_in_dir', { path: book });
      const items = await waitFor(() => (linesOf(shown).length ? linesOf(shown) : undefined), 'the file manager call');
      expect(items).toEqual([`file://${folder}/a%20book.epub`]);
      expect(linesOf(opened)).toHaveLength(before + 1);
    } finally {
      manager?.kill();
    }
  });
});
