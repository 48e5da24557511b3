// Turns the bytes of a plain-text or Markdown file into text. Files come in
// whatever encoding their author's editor used: byte-order marks first, then
// UTF-16 without one (many zero bytes), then strict UTF-8, and for the rest
// a guess between the two common Chinese legacy encodings.

/** How much of the file the encoding guesses look at. */
export const SNIFF_BYTES = 8192;

export type TextEncodingName = 'utf-8' | 'utf-16le' | 'utf-16be' | 'gb18030' | 'big5';

export interface DecodedText {
  text: string;
  encoding: TextEncodingName;
}

const decode = (encoding: TextEncodingName, bytes: Uint8Array): string => new TextDecoder(encoding).decode(bytes);

function utf16Order(head: Uint8Array): 'utf-16le' | 'utf-16be' | undefined {
  let odd = 0;
  let even = 0;
  for (let i = 0; i < head.length; i++) {
    if (head[i] !== 0) continue;
    if (i % 2 === 1) odd++;
    else even++;
  }
  if ((odd + even) * 5 <= head.length) return undefined;
  // ASCII in little-endian UTF-16 has its zero in the second byte of each pair.
  return odd >= even ? 'utf-16le' : 'utf-16be';
}

function strictUtf8(bytes: Uint8Array): string | undefined {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return undefined;
  }
}

/** How much a decoding looks like Chinese text rather than noise. */
export function chineseScore(text: string): number {
  let score = 0;
  for (const ch of text) {
    const c = ch.codePointAt(0) as number;
    if ((c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3000 && c <= 0x303f) || (c >= 0xff00 && c <= 0xffef)) score += 1;
    else if (c === 0xfffd || (c >= 0xe000 && c <= 0xf8ff) || (c < 0x20 && c !== 0x09 && c !== 0x0a && c !== 0x0d)) {
      score -= 4;
    }
  }
  return score;
}

export function decodeBookText(bytes: Uint8Array): DecodedText {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) {
    return { text: decode('utf-8', bytes.subarray(3)), encoding: 'utf-8' };
  }
  if (bytes[0] === 0xff && bytes[1] === 0xfe)
    return { text: decode('utf-16le', bytes.subarray(2)), encoding: 'utf-16le' };
  if (bytes[0] === 0xfe && bytes[1] === 0xff)
    return { text: decode('utf-16be', bytes.subarray(2)), encoding: 'utf-16be' };
  const head = bytes.subarray(0, SNIFF_BYTES);
  const wide = utf16Order(head);
  if (wide) return { text: decode(wide, bytes), encoding: wide };
  const utf8 = strictUtf8(bytes);
  if (utf8 !== undefined) return { text: utf8, encoding: 'utf-8' };
  const encoding = chineseScore(decode('big5', head)) > chineseScore(decode('gb18030', head)) ? 'big5' : 'gb18030';
  return { text: decode(encoding, bytes), encoding };
}
