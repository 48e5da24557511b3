// The host's archive commands in the real executable: a RAR comic and a 7z
// comic uploaded from the page, listed and read back over the byte path, and
// password-protected archives reported as such.

import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { DESKTOP, describeWith, file } from '../lib/requirements';
import { AppSession } from '../lib/webdriver';
import { type BridgeReply, INVOKE_IN_PAGE, invoke, makeTempHome, type TempHome } from './lib/hostApp';

const COMIC_CBR = fileURLToPath(new URL('../../host/tests/core/fixtures/archives/pages.cbr', import.meta.url));

interface ReadBytes {
  size: number;
  sha256: string;
  head: string;
}

const sha256 = (bytes: Buffer | string) => createHash('sha256').update(bytes).digest('hex');
const described = (bytes: Buffer | string): ReadBytes => {
  const buffer = Buffer.from(bytes);
  return { size: buffer.length, sha256: sha256(buffer), head: buffer.subarray(0, 64).toString('latin1') };
};

interface Listing {
  rid: number;
  encrypted: boolean;
  entries: Array<{ index: number; path: string; size: number | null; encrypted: boolean }>;
}

// Helpers defined in the page: upload bytes and open them as an archive;
// read one entry's bytes back from the blob path, told by their size, digest
// and first 64 bytes (as Latin-1 text), which cross WebDriver quickly.
const PAGE_HELPERS = `${INVOKE_IN_PAGE}
  globalThis.openArchive = async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const response = await fetch('/__bridge/upload', { method: 'POST', body: bytes.buffer });
    const upload = (await response.json()).blob;
    return ovraInvoke('plugin:archive|open', { upload });
  };
  globalThis.readEntry = async (rid, index) => {
    const reply = await ovraInvoke('plugin:archive|read', { rid, index });
    if (!reply.ok) return { ok: false, error: reply.error };
    const bytes = new Uint8Array(await (await fetch('/__bridge/blob/' + reply.result.blob)).arrayBuffer());
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    const sha256 = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
    const head = String.fromCharCode(...bytes.subarray(0, 64));
    return { ok: true, result: { size: bytes.length, sha256, head } };
  };`;

// Makes a 7z archive of the files with the system's 7z.
function sevenZip(files: Record<string, Buffer | string>, options: string[] = []): Buffer {
  const dir = mkdtempSync(join(tmpdir(), 'ovra-7z-'));
  try {
    for (const [name, contents] of Object.entries(files)) {
      mkdirSync(dirname(join(dir, 'in', name)), { recursive: true });
      writeFileSync(join(dir, 'in', name), contents);
    }
    execFileSync('7z', ['a', '-bd', '-y', ...options, join(dir, 'out.cb7'), '.'], {
      cwd: join(dir, 'in'),
      stdio: 'ignore',
    });
    return readFileSync(join(dir, 'out.cb7'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

describeWith([...DESKTOP, file('/usr/bin/7z', '7z from p7zip-full')], 'the host archive commands', () => {
  let home: TempHome;
  let app: AppSession;

  const open = (bytes: Buffer) =>
    app.run<BridgeReply<Listing>>(`${PAGE_HELPERS}; return openArchive(args[0]);`, bytes.toString('base64'));
  const read = (rid: number, index: number) =>
    app.run<BridgeReply<ReadBytes>>(`${PAGE_HELPERS}; return readEntry(args[0], args[1]);`, rid, index);
  const listed = async (bytes: Buffer) => {
    const reply = await open(bytes);
    if (!reply.ok) throw new Error(`open failed: ${reply.error.code}: ${reply.error.message}`);
    return reply.result;
  };

  beforeAll(async () => {
    home = makeTempHome();
    app = await AppSession.start({ env: home.env });
  });
  afterAll(async () => {
    await app?.close();
    home?.remove();
  });

  it('lists a RAR comic and reads its files back, until it is closed', async () => {
    const listing = await listed(readFileSync(COMIC_CBR));
    expect(listing.encrypted).toBe(false);
    expect(listing.entries.map((entry) => entry.path)).toEqual([
      '10.JPG',
      '2.jpg',
      '1.jpg',
      'ComicInfo.xml',
      'extras/credits.txt',
    ]);
    for (const entry of listing.entries) {
      const reply = await read(listing.rid, entry.index);
      if (!reply.ok) throw new Error(`${entry.path}: ${reply.error.message}`);
      expect(reply.result.size, entry.path).toBe(entry.size);
      if (/jpg$/i.test(entry.path)) expect(reply.result.head.slice(0, 3), entry.path).toBe('\xff\xd8\xff');
    }
    const credits = listing.entries.find((entry) => entry.path === 'extras/credits.txt');
    if (!credits) throw new Error('the listing lost extras/credits.txt');
    expect(await read(listing.rid, credits.index)).toEqual({
      ok: true,
      result: described("Drawn for the archive reader's tests.\n"),
    });

    expect(await invoke(app, 'plugin:archive|close', { rid: listing.rid })).toEqual({ ok: true, result: null });
    expect(await read(listing.rid, credits.index)).toMatchObject({ ok: false, error: { code: 'not_found' } });
  });

  it('reads a solid 7z comic in archive order and out of it', async () => {
    const big = Buffer.alloc(2 << 20);
    for (let i = 0; i < big.length; i++) big[i] = (i * 7919) >> 5;
    const listing = await listed(sevenZip({ 'pages/001.png': big, 'pages/002.png': 'second page' }, ['-ms=on']));
    expect(listing.entries.map((entry) => entry.path)).toEqual(['pages/001.png', 'pages/002.png']);
    const [first, second] = listing.entries.map((entry) => entry.index) as [number, number];
    expect(await read(listing.rid, second)).toEqual({ ok: true, result: described('second page') });
    expect(await read(listing.rid, first)).toEqual({ ok: true, result: described(big) });
    await invoke(app, 'plugin:archive|close', { rid: listing.rid });
  });

  it('reports password-protected archives with their own code, and others as unreadable', async () => {
    // Encrypted headers fail the listing; encrypted data fails it too or,
    // when libarchive can list past it, is flagged and fails each read.
    const failure = async (bytes: Buffer) => {
      const reply = await open(bytes);
      if (!reply.ok) return reply.error.code;
      const { rid, encrypted, entries } = reply.result;
      const codes: string[] = [];
      for (const entry of entries) {
        const outcome = await read(rid, entry.index);
        codes.push(outcome.ok ? 'read' : outcome.error.code);
      }
      await invoke(app, 'plugin:archive|close', { rid });
      return `listed${encrypted ? ' as encrypted' : ''}, then ${[...new Set(codes)].join(' and ')}`;
    };
    const pages = { '1.jpg': 'one', '2.jpg': 'two' };
    expect(await failure(sevenZip(pages, ['-pSecret', '-mhe=on']))).toBe('encrypted');
    expect(await failure(sevenZip(pages, ['-pSecret']))).toMatch(/^(encrypted|listed as encrypted, then encrypted)$/);
    expect(await failure(Buffer.from('not an archive'))).toBe('invalid_argument');

    // An upload is taken once.
    const reused = await app.run<BridgeReply>(
      `${INVOKE_IN_PAGE}
      const response = await fetch('/__bridge/upload', { method: 'POST', body: new Uint8Array([1, 2, 3]).buffer });
      const upload = (await response.json()).blob;
      await ovraInvoke('plugin:archive|open', { upload });
      return ovraInvoke('plugin:archive|open', { upload });`,
    );
    expect(reused).toMatchObject({ ok: false, error: { code: 'invalid_argument' } });
  });
});
