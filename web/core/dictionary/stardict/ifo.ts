// The ".ifo" file: a signature line, then "key=value" lines.

import { StarDictError } from './starDictError';

/** An .ifo file is a few hundred bytes; anything much larger is not one. */
export const MAX_IFO_BYTES = 64 * 1024;

export interface StarDictInfo {
  bookname?: string;
  copyright?: string;
  author?: string;
  sametypesequence?: string;
  /** Width of the data offsets in the .idx file. */
  offsetBytes: 4 | 8;
}

const SIGNATURE = "StarDict's dict ifo file";

export function parseIfo(text: string): StarDictInfo {
  const lines = text.replace(/^\uFEFF/, '').split(/\r?\n/);
  if (lines[0]?.trim() !== SIGNATURE) throw new StarDictError('format', 'Not a StarDict .ifo file');
  const fields = new Map<string, string>();
  for (const line of lines.slice(1)) {
    const eq = line.indexOf('=');
    if (eq > 0) fields.set(line.slice(0, eq).trim(), line.slice(eq + 1).trim());
  }
  const bits = fields.get('idxoffsetbits') ?? '32';
  if (bits !== '32' && bits !== '64') {
    throw new StarDictError('unsupported', `idxoffsetbits=${bits} is not supported (need 32 or 64)`);
  }
  const info: StarDictInfo = { offsetBytes: bits === '64' ? 8 : 4 };
  for (const key of ['bookname', 'copyright', 'author', 'sametypesequence'] as const) {
    const value = fields.get(key);
    if (value) info[key] = value;
  }
  return info;
}
