// Word boundaries of unspaced scripts come from ICU, and the webview's ICU
// (the system's) is not Node's. The same table runs in both; where they
// differ, the difference is written down here, and the keys of every word
// the two agree on must be the same, as keys travel between devices.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { segmentWords, vocabKey } from '../../web/core/language';
import { UNSPACED_SEGMENTATION_CASES } from '../../web/core/language/testing/segmentationCases';
import { describeWith } from '../lib/requirements';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

/**
 * Texts the webview splits otherwise than Node, with the webview's words.
 * The webview links Debian 12's ICU 72 and Node 20 carries ICU 78; for every
 * text of the table they agree, so this is empty. A future ICU that splits a
 * text differently fails the test until its words are written here.
 */
const WEBVIEW_DIFFERENCES: Readonly<Record<string, string[]>> = {};

interface Segmented {
  words: string[];
  keys: string[];
}

describeWith(webkitRequirements(), 'Segmentation of unspaced scripts in WebKit and Node', () => {
  beforeAll(async () => {
    w = await openWebKit(new URL('./lib/vocabEntry.ts', import.meta.url));
  }, 120_000);
  afterAll(async () => w?.close());

  it('gives the table’s words in both, apart from the differences stated, with the same keys', async () => {
    const cases = UNSPACED_SEGMENTATION_CASES.map(({ lang, text }) => ({ lang, text }));
    const inWebview = await w.run<Segmented[]>(
      `return args[0].map(({ lang, text }) => {
        const words = harness.segmentWords(text, lang).map((t) => t.surface);
        return { words, keys: words.map((word) => harness.vocabKey(word, lang)) };
      });`,
      cases,
    );
    UNSPACED_SEGMENTATION_CASES.forEach(({ lang, text, words }, i) => {
      const node = segmentWords(text, lang).map((t) => t.surface);
      expect(node, `Node: ${text}`).toEqual(words);
      const webview = inWebview[i] as Segmented;
      expect(webview.words, `webview: ${text}`).toEqual(WEBVIEW_DIFFERENCES[text] ?? words);
      // A word both find is stored under one key on either side.
      webview.words.forEach((word, j) => {
        if (node.includes(word)) expect(webview.keys[j]).toBe(vocabKey(word, lang));
      });
    });
  });
});
