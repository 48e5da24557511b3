// MOBI and AZW3 (KF8) books, made from our EPUB fixture by calibre's
// converter at test time, opened in a real browser.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith, file } from '../lib/requirements';
import { makeEpub3 } from '@ovra/renderer/testing';
import { openHarness, type HarnessPage } from './lib/chromium';

/* eslint-disable @typescript-eslint/no-explicit-any */
declare const harness: any;
declare const fileOf: (bytes: Uint8Array, name: string, type?: string) => File;

const CONVERTER = '/usr/bin/ebook-convert';

describeWith([file(CONVERTER, "calibre's ebook-convert")], 'Mobipocket books', () => {
  let h: HarnessPage;
  const books: Record<string, number[]> = {};
  let dir = '';

  beforeAll(async () => {
    dir = mkdtempSync(join(tmpdir(), 'ovra-mobi-'));
    writeFileSync(join(dir, 'in.epub'), makeEpub3());
    const env = { ...process.env, QT_QPA_PLATFORM: 'offscreen' };
    for (const [name, extra] of [
      ['book.azw3', []],
      ['book.mobi', ['--mobi-file-type', 'old']],
    ] as const) {
      execFileSync(CONVERTER, [join(dir, 'in.epub'), join(dir, name), ...extra], {
        env,
        stdio: 'ignore',
        timeout: 60_000,
      });
      books[name] = Array.from(readFileSync(join(dir, name)));
    }
    h = await openHarness();
  }, 120_000);
  afterAll(async () => {
    await h?.close();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it.each(['book.azw3', 'book.mobi'])('%s opens with metadata and round-tripping CFIs', async (name) => {
    const r = await h.page.evaluate(
      async ({ bytes, name }) => {
        const { engine, openBookFile, resolveCfi } = harness;
        const file = fileOf(new Uint8Array(bytes), name);
        const book = await engine.createHeadlessBook(file);
        const raw = await openBookFile(file);
        let found = null;
        for (let i = 0; i < book.sectionCount && !found; i++) {
          const blocks: string[] = await book.extractSectionBlocks(i);
          const at = blocks.findIndex((b) => b.startsWith('The quick brown fox'));
          if (at < 0) continue;
          const [cfi] = await book.cfisForSection(i, [{ blockIndex: at, start: 4, end: 9 }]);
          const doc = await raw.sections[i].createDocument();
          const resolved = resolveCfi(raw, cfi);
          found = { index: resolved.index === i, text: resolved.anchor(doc).toString() };
        }
        const result = {
          metadata: book.metadata,
          fixed: book.isFixedLayout,
          found,
          cover: (await book.getCover())?.size ?? 0,
        };
        book.destroy();
        return result;
      },
      { bytes: books[name] as number[], name },
    );
    expect(r.metadata).toMatchObject({ title: 'A Two Chapter Book', language: 'en' });
    expect(r.metadata.author).toContain('Ada Writer');
    expect(r.fixed).toBe(false);
    expect(r.found).toEqual({ index: true, text: 'quick' });
    expect(r.cover).toBeGreaterThan(0);
  });
});
