// What the positions scenarios of `positionsPage.ts` must show, checked alike
// for Chromium and the real webview. `run` calls a scenario in the page.

import { expect } from 'vitest';

export type RunScenario = <T>(name: string, ...args: unknown[]) => Promise<T>;

export const ZH_SECTION = 1;
export const LATIN_SECTION = 2;

interface Hit {
  key: string | null;
  text: string | null;
}

/** Selections: the CFI of the unpainted text, which names the same text once the paint is gone. */
export async function checkSelections(run: RunScenario, index: number, cases: unknown[]): Promise<void> {
  const rows = await run<
    {
      name: string;
      painted: string | null;
      clean: string | null;
      paintedText: string | null;
      cleanText: string | null;
      resolved: string | null;
      expected: string;
    }[]
  >('selections', index, cases);
  expect(rows.length).toBe(cases.length);
  for (const r of rows) {
    expect(r.expected, r.name).not.toBe('');
    expect(r.painted, r.name).toBe(r.clean);
    expect(r.resolved, r.name).toBe(r.expected);
    expect(r.paintedText, r.name).toBe(r.cleanText);
  }
}

/** Highlights: drawn over the same text when drawn on painted text, and when painted under. */
export async function checkHighlights(run: RunScenario, index: number, cases: unknown[]): Promise<void> {
  const rows = await run<{ name: string; cfi: string; expected: string; drawnPainted: Hit[]; paintedAfter: Hit[] }[]>(
    'highlights',
    index,
    cases,
  );
  expect(rows.length).toBe(cases.length);
  for (const r of rows) {
    expect(r.drawnPainted.length, r.name).toBeGreaterThan(0);
    expect(r.paintedAfter.length, r.name).toBeGreaterThan(0);
    for (const hit of [...r.drawnPainted, ...r.paintedAfter])
      expect(hit, r.name).toEqual({ key: r.cfi, text: r.expected });
  }
}

/** Word-cursor steps: the words and CFIs of the unpainted text. */
export async function checkWordSteps(run: RunScenario, index: number, forward: number, back: number): Promise<void> {
  const r = await run<{
    rubies: number;
    painted: ({ cfi: string; text: string } | null)[];
    clean: ({ cfi: string; text: string } | null)[];
    resolved: string[];
  }>('wordSteps', index, forward, back);
  expect(r.rubies).toBeGreaterThan(5);
  expect(r.clean.length).toBe(forward + back + 1);
  expect(r.clean.every((x) => x?.text)).toBe(true);
  expect(r.painted).toEqual(r.clean);
  expect(r.resolved).toEqual(r.clean.map((x) => x?.text));
}

/** Page starts: the CFI of the unpainted text; in `insideRuby`, some page starts in painted ruby. */
export async function checkPageStarts(run: RunScenario, index: number, pid: string, insideRuby: boolean) {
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
  if (insideRuby) expect(rows.map((r) => r.kind)).not.toEqual(rows.map(() => 'text'));
}

/** Painting readings leaves the page on the text it started with. */
export async function checkPageKept(run: RunScenario): Promise<void> {
  const r = await run<{ start: number; before: boolean; rubies: number; kept: boolean }>(
    'pageKept',
    ZH_SECTION,
    'zh',
    2,
  );
  expect(r.start).toBeGreaterThan(0);
  expect(r).toMatchObject({ before: true, kept: true });
  expect(r.rubies).toBeGreaterThan(100);
}
