import { describe, expect, it } from 'vitest';
import { decodeBookText, SNIFF_BYTES } from './decodeText';

const hex = (s: string) => Uint8Array.from(s.match(/../g) ?? [], (h) => Number.parseInt(h, 16));
const utf16 = (text: string, bigEndian: boolean) => {
  const out = new Uint8Array(text.length * 2);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    out[2 * i + (bigEndian ? 1 : 0)] = c & 0xff;
    out[2 * i + (bigEndian ? 0 : 1)] = c >> 8;
  }
  return out;
};
const concat = (...parts: Uint8Array[]) => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
};

// "第一章 风起 … 并入于秦。" in GBK and its traditional form in Big5, as a
// Chinese novel's first lines are usually saved by older editors.
const GBK_NOVEL = hex(
  'b5dad2bbd5c220b7e7c6f00a0acceccfc2b4f3cac6a3acb7d6bec3b1d8bacfa3acbacfbec3b1d8b7d6a1a3d6dcc4a9c6dfb9fab7d6d5f9a3acb2a2c8ebd3dac7d8a1a3',
);
const BIG5_NOVEL = hex(
  'b2c4a440b3b920adb7b05f0a0aa4d1a455a46ab6d5a141a4c0a45ba5b2a658a141a658a45ba5b2a4c0a143a950a5bda443b0eaa4c0aaa7a141a8c3a44aa9f3afb3a143',
);

describe('decodeBookText', () => {
  const english = 'It was the best of times.\nIt was the worst of times.';
  it.each([
    ['a UTF-8 byte-order mark', concat(hex('efbbbf'), new TextEncoder().encode('héllo')), 'héllo', 'utf-8'],
    ['a UTF-16LE byte-order mark', concat(hex('fffe'), utf16('hé', false)), 'hé', 'utf-16le'],
    ['a UTF-16BE byte-order mark', concat(hex('feff'), utf16('hé', true)), 'hé', 'utf-16be'],
    ['UTF-16LE without a mark', utf16(english, false), english, 'utf-16le'],
    ['UTF-16BE without a mark', utf16(english, true), english, 'utf-16be'],
    ['valid UTF-8', new TextEncoder().encode('第一章 café'), '第一章 café', 'utf-8'],
    [
      'GBK that is not UTF-8',
      GBK_NOVEL,
      '第一章 风起\n\n天下大势，分久必合，合久必分。周末七国分争，并入于秦。',
      'gb18030',
    ],
    [
      'Big5 that is not UTF-8',
      BIG5_NOVEL,
      '第一章 風起\n\n天下大勢，分久必合，合久必分。周末七國分爭，並入於秦。',
      'big5',
    ],
  ])('%s', (_label, bytes, text, encoding) => {
    expect(decodeBookText(bytes)).toEqual({ text, encoding });
  });

  it('decides UTF-16 from the first bytes only and then decodes the whole file', () => {
    // Mostly ASCII in UTF-16 at the start, followed by far more single-byte
    // text than zeros: the guess must not look past the head.
    const head = utf16('a'.repeat(SNIFF_BYTES / 2), false);
    const tail = utf16('末', false);
    const decoded = decodeBookText(concat(head, tail));
    expect(decoded.encoding).toBe('utf-16le');
    expect(decoded.text.endsWith('a末')).toBe(true);
  });

  it('takes GB18030 when the two guesses score the same', () => {
    // Two GBK ideographs that Big5 also reads as two ideographs.
    expect(decodeBookText(hex('b5dad2bb')).encoding).toBe('gb18030');
  });
});
