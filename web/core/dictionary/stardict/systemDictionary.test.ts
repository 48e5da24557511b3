import { execFileSync } from 'node:child_process';
import { mkdtempSync, openAsBlob, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { parseIdx } from './idx';
import { openStarDict } from './openStarDict';

// A real dictionary as Debian ships it (stardict-czech), read end to end and
// checked against sdcv, the command-line reader packaged beside it.
const DATA_DIR = '/usr/share/stardict';
const BASE = join(DATA_DIR, 'dic', 'czech-cizi');
const SAMPLES = 60;

/** sdcv prints "g" (Pango markup) bodies as text: tags dropped, entities decoded. */
function markupText(markup: string): string {
  return markup
    .replace(/<[^>]*>/g, '')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&')
    .trim();
}

interface SdcvAnswer {
  word: string;
  definition: string;
}

function askSdcv(words: readonly string[]): SdcvAnswer[][] {
  // A private home keeps sdcv's caches and settings out of the user's.
  const home = mkdtempSync(join(tmpdir(), 'ovra-sdcv-'));
  const output = execFileSync('sdcv', ['-n', '-e', '-j', '-x', '--data-dir', DATA_DIR, ...words], {
    env: { ...process.env, HOME: home },
    encoding: 'utf8',
  });
  return output
    .trim()
    .split('\n')
    .map((line) => JSON.parse(line) as SdcvAnswer[]);
}

describe('a StarDict dictionary from Debian', () => {
  it('answers every sampled headword as sdcv does', async () => {
    const dict = await openStarDict({
      ifo: await openAsBlob(`${BASE}.ifo`),
      idx: await openAsBlob(`${BASE}.idx`),
      dict: await openAsBlob(`${BASE}.dict.dz`),
    });
    expect(dict.name).toBe('Slovník cizích slov');
    const index = parseIdx(new Uint8Array(readFileSync(`${BASE}.idx`)), 4);
    expect(dict.entryCount).toBe(index.count);

    const step = Math.floor(index.count / SAMPLES);
    const words = [...new Set(Array.from({ length: SAMPLES }, (_, i) => index.word(i * step + 7)))];
    const expected = askSdcv(words);
    expect(expected).toHaveLength(words.length);
    for (const [i, word] of words.entries()) {
      const ours = (await dict.lookup(word)).map((item) => ({ word: item.word, definition: markupText(item.body) }));
      const theirs = (expected[i] ?? []).map((answer) => ({ word: answer.word, definition: answer.definition.trim() }));
      expect(ours.length, word).toBeGreaterThan(0);
      expect(ours, word).toEqual(theirs);
    }
  });
});
