import { describe, expect, it } from 'vitest';
import { DEFAULT_CHUNK_OPTIONS, chunkSection } from './chunkSection';

const WORDS = ['river', 'lantern', 'quiet', 'harbour', 'morning', 'stone', 'garden', 'letter', 'window', 'bread'];

/** Ordinary words, no sentence end, exactly `length` characters. */
function wordsOfLength(length: number, seed = 0): string {
  let text = '';
  for (let i = seed; text.length < length; i++) text += (text ? ' ' : '') + WORDS[i % WORDS.length];
  return text.slice(0, length).trimEnd().padEnd(length, 'x');
}

/** A capitalised sentence of exactly `length` characters, ending with a full stop. */
function sentence(length: number, seed = 0): string {
  const words = wordsOfLength(length - 1, seed);
  return `${words.charAt(0).toUpperCase()}${words.slice(1)}.`;
}

describe('chunkSection', () => {
  it('cuts a 1,200-character sentence at word boundaries into three pieces within the target', () => {
    const text = sentence(1200);
    const { chunks, chars } = chunkSection(0, [text], 'en', 0);
    expect(chars).toBe(1200);
    expect(chunks).toHaveLength(3);
    for (const chunk of chunks) {
      expect(chunk.body.length).toBeLessThanOrEqual(DEFAULT_CHUNK_OPTIONS.target);
      // Each piece lies where it says in the block and starts and ends on a word.
      expect(text.slice(chunk.start, chunk.end)).toBe(chunk.body);
      expect(chunk.body).toMatch(/^\w.*\w\.?$/s);
      expect(text[chunk.start - 1] ?? ' ').toBe(' ');
    }
    expect(chunks.map((c) => c.body).join(' ')).toBe(text);
  });

  it.each([
    ['an 80-character last chunk joins the one before', [sentence(450), sentence(80, 3)], [531]],
    ['a last chunk of the minimum stays on its own', [sentence(450), sentence(100, 3)], [450, 100]],
    ['pieces pack while they fit the target with a blank between', [sentence(249), sentence(250, 4)], [500]],
    ['one character more starts a new chunk', [sentence(250), sentence(250, 4), sentence(300, 2)], [250, 250, 300]],
  ])('%s', (_label, sentences, lengths) => {
    const { chunks } = chunkSection(0, [sentences.join('  ')], 'en', 0);
    expect(chunks.map((c) => c.body.length)).toEqual(lengths);
    expect(chunks.map((c) => c.body).join(' ')).toBe(sentences.join(' '));
  });

  it('gives ids, overlap prefixes, pages and the chapter title from block and section offsets', () => {
    const first = sentence(30);
    const second = [sentence(400), sentence(300, 5)].join(' ');
    const { chunks, chars } = chunkSection(2, ['   ', first, second], 'en', 2900, {}, 'Chapter Two');
    expect(chars).toBe(3 + first.length + second.length);
    const [a, b, c] = chunks;
    expect(chunks).toHaveLength(3);
    expect(a).toMatchObject({ id: '2:1:0', text: first, body: first, page: 2, chapterTitle: 'Chapter Two' });
    expect(b).toMatchObject({ id: '2:2:0', text: b?.body, page: Math.floor((2900 + 3 + 30 + 400) / 1500) + 1 });
    // The second chunk of a block carries the previous chunk's last 50 code
    // points, cut after their first blank so no word is broken.
    const tail = (b?.body ?? '').slice(-50);
    const prefix = tail.slice(tail.indexOf(' ') + 1).trim();
    expect(prefix.length).toBeLessThan(50);
    expect(c).toMatchObject({ id: '2:2:401', text: `${prefix} ${c?.body}`, page: 3 });
  });

  it('carries a short previous chunk whole as the prefix', () => {
    const { chunks } = chunkSection(0, [`Short one. ${sentence(495)}`], 'en', 0);
    expect(chunks.map((c) => c.body.length)).toEqual([10, 495]);
    expect(chunks[1]?.text).toBe(`Short one. ${chunks[1]?.body}`);
  });

  it.each([
    ['a single long word into runs of the target', 'a'.repeat(1200), {}, [500, 500, 200]],
    ['astral characters without splitting a pair', '𝒜'.repeat(300), {}, [500, 100]],
    ['an odd target by whole code points', '𝒜𝒜𝒜', { target: 5, min: 0 }, [4, 2]],
    ['a target below one code point, one code point a run', '𝒜𝒜', { target: 1, min: 0 }, [2, 2]],
  ])('cuts %s', (_label, text, options, lengths) => {
    const { chunks } = chunkSection(0, [text], 'en', 0, options);
    expect(chunks.map((c) => c.body.length)).toEqual(lengths);
    expect(chunks.map((c) => c.body).join('')).toBe(text);
  });

  it('skips blocks without sentences and sections without blocks', () => {
    expect(chunkSection(0, ['', ' \n '], 'en', 0)).toEqual({ chunks: [], chars: 3 });
    expect(chunkSection(0, [], 'en', 0)).toEqual({ chunks: [], chars: 0 });
  });

  it('splits unspaced Japanese into sentences and joins them with a blank', () => {
    const { chunks } = chunkSection(0, ['今日は雨です。明日は晴れるでしょう。'], 'ja', 0);
    expect(chunks.map((c) => c.body)).toEqual(['今日は雨です。 明日は晴れるでしょう。']);
  });
});
