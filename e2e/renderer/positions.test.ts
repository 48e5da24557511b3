// Positions in a visible book with readings and glosses painted: selections,
// word-cursor steps, highlights and page starts give the CFIs the unpainted
// text gives, and those CFIs name the same text once the paint is gone.

import { afterAll, beforeAll, describe, it } from 'vitest';
import { openHarness, type HarnessPage } from './lib/chromium';
import {
  checkHighlights,
  checkPageKept,
  checkPageStarts,
  checkSelections,
  checkWordSteps,
  LATIN_SECTION,
  ZH_SECTION,
  type RunScenario,
} from './lib/positionsChecks';
import { LATIN_CASES, POSITIONS_PAGE, ZH_CASES } from './lib/positionsPage';

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
  await h.page.evaluate(POSITIONS_PAGE);
  await h.page.evaluate(() => (globalThis as any).positions.open());
});
afterAll(async () => h?.close());

/* eslint-disable @typescript-eslint/no-explicit-any */
const run: RunScenario = (name, ...args) =>
  h.page.evaluate(([name, args]) => (globalThis as any).positions[name as string](...(args as unknown[])), [
    name,
    args,
  ] as const);

describe.each([
  ['Chinese with pinyin', ZH_SECTION, ZH_CASES],
  ['English glosses and Russian stress marks', LATIN_SECTION, LATIN_CASES],
])('%s', (_label, index, cases) => {
  it('gives selections the CFI and text of the unpainted text', () => checkSelections(run, index, cases));
  it('draws highlights over the same text, whether painted before or after', () => checkHighlights(run, index, cases));
  it('steps the word cursor over the words and CFIs of the unpainted text', () => checkWordSteps(run, index, 24, 4));
});

describe('page starts', () => {
  it('report for Chinese with pinyin the CFI of the unpainted text', () =>
    checkPageStarts(run, ZH_SECTION, 'zh', true));
  it('report for Russian with stress marks the CFI of the unpainted text', () =>
    checkPageStarts(run, LATIN_SECTION, 'ru', false));
  it('stay on the same text when readings are painted', () => checkPageKept(run));
});
