// Positions in a visible book with readings and glosses painted: selections,
// word-cursor steps, highlights and page starts give the CFIs the unpainted
// text gives, and those CFIs name the same text once the paint is gone.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openHarness, type HarnessPage } from './lib/chromium';
import { LATIN_CASES, POSITIONS_PAGE, ZH_CASES } from './lib/positionsPage';

const ZH = 1;
const LATIN = 2;

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
  await h.page.evaluate(POSITIONS_PAGE);
  await h.page.evaluate(() => (globalThis as any).positions.open());
});
afterAll(async () => h?.close());

/* eslint-disable @typescript-eslint/no-explicit-any */
const run = <T>(name: string, ...args: unknown[]): Promise<T> =>
  h.page.evaluate(([name, args]) => (globalThis as any).positions[name as string](...(args as unknown[])), [
    name,
    args,
  ] as const) as Promise<T>;

interface SelectionRow {
  name: string;
  painted: string | null;
  clean: string | null;
  paintedText: string | null;
  cleanText: string | null;
  resolved: string | null;
  expected: string;
}

describe.each([
  ['Chinese with pinyin', ZH, ZH_CASES],
  ['English glosses and Russian stress marks', LATIN, LATIN_CASES],
])('%s', (_label, index, cases) => {
  it('gives selections the CFI and text of the unpainted text', async () => {
    const rows = await run<SelectionRow[]>('selections', index, cases);
    for (const r of rows) {
      expect(r.expected, r.name).not.toBe('');
      expect(r.painted, r.name).toBe(r.clean);
      expect(r.resolved, r.name).toBe(r.expected);
      expect(r.paintedText, r.name).toBe(r.cleanText);
    }
  });

  it('draws highlights over the same text, whether painted before or after', async () => {
    const rows = await run<
      {
        name: string;
        expected: string;
        drawnPainted: { key: string | null; text: string | null }[];
        paintedAfter: { key: string | null; text: string | null }[];
      }[]
    >('highlights', index, cases);
    for (const r of rows) {
      expect(r.drawnPainted.length, r.name).toBeGreaterThan(0);
      expect(r.paintedAfter.length, r.name).toBeGreaterThan(0);
      for (const hit of [...r.drawnPainted, ...r.paintedAfter]) expect(hit, r.name).toMatchObject({ text: r.expected });
    }
  });

  it('steps the word cursor over the words and CFIs of the unpainted text', async () => {
    const r = await run<{
      rubies: number;
      painted: ({ cfi: string; text: string } | null)[];
      clean: ({ cfi: string; text: string } | null)[];
      resolved: string[];
    }>('wordSteps', index, 24, 4);
    expect(r.rubies).toBeGreaterThan(5);
    expect(r.clean.every((x) => x?.text)).toBe(true);
    expect(r.painted).toEqual(r.clean);
    expect(r.resolved).toEqual(r.clean.map((x) => x?.text));
  });
});

describe('page starts', () => {
  it.each([
    ['Chinese with pinyin', ZH, 'zh'],
    ['Russian with stress marks', LATIN, 'ru'],
  ])('reports for %s the CFI of the unpainted text', async (_label, index, pid) => {
    const rows = await run<{ kind: string; painted: string; clean: string; expected: string; resolved: string }[]>(
      'pageStarts',
      index,
      pid,
      6,
    );
    expect(rows.length).toBeGreaterThan(1);
    for (const r of rows) {
      expect(r.painted, r.kind).toBe(r.clean);
      expect(r.resolved, r.kind).toBe(r.expected);
    }
    if (pid === 'zh') expect(rows.some((r) => r.kind !== 'text')).toBe(true);
  });

  it('keeps the page on the same text when readings are painted', async () => {
    const r = await run<{ start: number; before: boolean; rubies: number; kept: boolean }>('pageKept', ZH, 'zh', 2);
    expect(r.start).toBeGreaterThan(0);
    expect(r).toMatchObject({ before: true, kept: true });
    expect(r.rubies).toBeGreaterThan(100);
  });
});
