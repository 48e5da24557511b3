// Hostile and malformed books in a real browser: archives that declare or
// unpack to gigabytes are refused quickly with a message for the reader.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openHarness, type HarnessPage } from './lib/chromium';

/* eslint-disable @typescript-eslint/no-explicit-any */
declare const harness: any;
declare const fileOf: (bytes: Uint8Array, name: string, type?: string) => File;
declare const freshContainer: (w?: number, h?: number) => HTMLElement;

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
});
afterAll(async () => h?.close());

// Generous: a bomb that were unpacked in full would take minutes, and
// gigabytes, before failing.
const REFUSAL_MS = 20_000;

describe('archive bombs', () => {
  it.each([
    ['a chapter declaring 4 GB', 'book.epub', 'declared', /files together are larger than 2048 MB/],
    ['a package document unpacking to 1 GB', 'book.epub', 'package', /"OEBPS\/content.opf" unpacks to more than/],
    ['a first chapter unpacking to 1 GB', 'book.epub', 'chapter', /"OEBPS\/chapter1.xhtml" unpacks to more than/],
    ['a first comic page unpacking to 1 GB', 'book.cbz', 'page', /"page01.png" unpacks to more than/],
  ])(
    'a book with %s is refused with a message for the reader',
    async (_label, name, kind, reason) => {
      const r = await h.page.evaluate(
        async ({ name, kind }) => {
          const { engine, fixtures } = harness;
          const zeros = fixtures.deflatedZeros(2 ** 30);
          const bomb = (e: { name: string }) => ({ name: e.name, data: zeros.data, inflatedSize: zeros.size });
          const target: Record<string, string> = {
            declared: 'OEBPS/chapter1.xhtml',
            package: 'OEBPS/content.opf',
            chapter: 'OEBPS/chapter1.xhtml',
            page: 'page01.png',
          };
          const entries =
            kind === 'page'
              ? [bomb({ name: 'page01.png' }), { name: 'page02.png', data: fixtures.makePng(4, 4, [0, 0, 0]) }]
              : fixtures.epub3Entries();
          const damaged = entries.map((e: { name: string }) =>
            e.name !== target[kind]
              ? e
              : kind === 'declared'
                ? { ...e, declaredSize: 2 ** 32 - 1 }
                : { ...bomb(e), declaredSize: 4096 },
          );
          const container = freshContainer();
          try {
            await engine.openBook({ container, file: fileOf(fixtures.writeZip(damaged), name) });
            return { error: null, left: container.childElementCount };
          } catch (e) {
            return {
              error: { name: (e as Error).name, message: (e as Error).message },
              left: container.childElementCount,
            };
          }
        },
        { name, kind },
      );
      expect(r.error?.name).toBe('ArchiveError');
      expect(r.error?.message).toMatch(/^This book is damaged or too large to open: /);
      expect(r.error?.message).toMatch(reason);
      // Nothing of the refused book stays on the page.
      expect(r.left).toBe(0);
    },
    REFUSAL_MS,
  );
});
