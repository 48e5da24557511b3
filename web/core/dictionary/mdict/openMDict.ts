// Opens an MDict dictionary (.mdx) and its optional resource file (.mdd).

import { blobSource } from '../byteSource';
import { majorVersion, readHeaderAttributes } from './header';
import { MDictError } from './mdictError';
import { type MDictFile, openMDictFile } from './mdictFile';

/** Redirects followed from one entry before the chain is dropped. */
export const MAX_LINK_DEPTH = 5;
const LINK_PREFIX = '@@@LINK=';

export interface MDictItem {
  word: string;
  text: string;
}

export interface MDictDictionary {
  name: string;
  attribution: string;
  description: string;
  styleSheet: string;
  entryCount: number;
  lookup(word: string): Promise<MDictItem[]>;
  /** The bytes of a resource from the .mdd file, or undefined. */
  readResource(path: string): Promise<Uint8Array | undefined>;
}

/**
 * Replaces style markers: a text split at grave accents alternates text and
 * style numbers; each number closes the previous style and opens its own.
 */
export function applyStyles(text: string, styles: Map<string, [string, string]>): string {
  if (styles.size === 0 || !text.includes('`')) return text;
  const pieces = text.split('`');
  let out = pieces[0] ?? '';
  let close = '';
  for (let i = 1; i < pieces.length; i += 2) {
    const style = styles.get((pieces[i] ?? '').trim());
    out += close + (style?.[0] ?? '') + (pieces[i + 1] ?? '');
    close = style?.[1] ?? '';
  }
  return out + close;
}

function decodeRecord(bytes: Uint8Array, decoder: TextDecoder): string {
  return decoder.decode(bytes).replace(/[\0\r\n]+$/, '');
}

/** The key a resource path is stored under: no leading slash, backslashes, lower case. */
export function resourceKeys(path: string): string[] {
  const key = path
    .replace(/^[/\\]+/, '')
    .replace(/\//g, '\\')
    .toLowerCase();
  return [`\\${key}`, key];
}

export async function openMDict(mdx: Blob, mdd?: Blob): Promise<MDictDictionary> {
  const file = await openMDictFile(blobSource(mdx), false);
  let resources: MDictFile | undefined;
  if (mdd) {
    // A broken resource file costs the pictures, not the dictionary.
    resources = await openMDictFile(blobSource(mdd), true).catch(() => undefined);
  }
  const { header } = file;
  const decoder = new TextDecoder(header.encoding);
  const fallbackName = 'name' in mdx && typeof mdx.name === 'string' ? mdx.name.replace(/\.mdx$/i, '') : '';
  const name = header.title || fallbackName;

  async function entries(word: string, depth: number): Promise<MDictItem[]> {
    const items: MDictItem[] = [];
    for (const entry of file.find(word)) {
      const text = decodeRecord(await file.readRecord(entry), decoder);
      if (text.startsWith(LINK_PREFIX)) {
        if (depth < MAX_LINK_DEPTH) items.push(...(await entries(text.slice(LINK_PREFIX.length).trim(), depth + 1)));
      } else {
        items.push({ word: file.keyText(entry), text: applyStyles(text, header.styles) });
      }
    }
    return items;
  }

  return {
    name,
    attribution: name,
    description: header.description,
    styleSheet: header.styleSheet,
    entryCount: file.entryCount,
    lookup: (word) => entries(word, 0),
    async readResource(path) {
      if (!resources) return undefined;
      for (const key of resourceKeys(path)) {
        const [entry] = resources.find(key);
        if (entry !== undefined) return resources.readRecord(entry);
      }
      return undefined;
    },
  };
}

/** Reads only the header: the dictionary's title, or a clear error. */
export async function probeMDict(mdx: Blob): Promise<string> {
  const { attributes } = await readHeaderAttributes(blobSource(mdx));
  const major = majorVersion(attributes);
  if (major !== 1 && major !== 2) throw new MDictError('version', `MDict v${major}.x is not supported`);
  return (attributes.get('Title') ?? '').trim();
}
