// ComicInfo.xml, the metadata file comic archives carry. It comes from the
// book, so it is scanned as text for a few elements and never given to an
// XML parser: nothing in it (entities, DTDs, stylesheets) is acted on.

import { unzipSync } from 'fflate';
import { looksLikeUrl } from '../library';
import type { ImportMetadata } from './metadata';

/** A larger ComicInfo.xml is not metadata and is ignored. */
export const MAX_COMIC_INFO_BYTES = 1024 * 1024;

const NAMED: Readonly<Record<string, string>> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function decodeEntities(text: string): string {
  return text.replace(/&(?:#(\d{1,7})|#x([0-9a-f]{1,6})|(amp|lt|gt|quot|apos));/gi, (whole, dec, hex, name) => {
    if (name) return NAMED[(name as string).toLowerCase()] as string;
    const code = dec ? Number.parseInt(dec, 10) : Number.parseInt(hex, 16);
    return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff) ? String.fromCodePoint(code) : whole;
  });
}

/** An element's content as text: CDATA unwrapped, entities decoded outside it, markup dropped, trimmed. */
function contentText(raw: string): string {
  return raw
    .split(/(<!\[CDATA\[[\s\S]*?(?:\]\]>|$))/)
    .map((part) =>
      part.startsWith('<![CDATA[')
        ? part.slice(9).replace(/\]\]>$/, '')
        : decodeEntities(part.replace(/<[^<>]*>/g, '')),
    )
    .join('')
    .trim();
}

function firstElementText(xml: string, name: string): string | undefined {
  const open = new RegExp(`<${name}(?:\\s[^<>]*)?>`, 'i').exec(xml);
  if (!open) return undefined;
  const start = open.index + open[0].length;
  const close = new RegExp(`</${name}\\s*>`, 'i').exec(xml.slice(start));
  if (!close) return undefined;
  const text = contentText(xml.slice(start, start + close.index));
  return text === '' ? undefined : text;
}

function publishedDate(year?: string, month?: string, day?: string): string | undefined {
  if (!year || !/^\d{1,4}$/.test(year)) return undefined;
  const two = (s?: string) => (s && /^\d{1,2}$/.test(s) ? s.padStart(2, '0') : undefined);
  const mm = two(month);
  const dd = mm ? two(day) : undefined;
  return [year, mm, dd].filter(Boolean).join('-');
}

export function parseComicInfoXml(xml: string): ImportMetadata | undefined {
  if (xml.length > MAX_COMIC_INFO_BYTES) return undefined;
  const text = xml.replace(/<!--[\s\S]*?(?:-->|$)/g, '');
  const get = (name: string) => firstElementText(text, name);
  const meta: ImportMetadata = {};
  const set = <K extends keyof ImportMetadata>(key: K, value: ImportMetadata[K] | undefined) => {
    if (value !== undefined) meta[key] = value;
  };
  set('title', get('Title'));
  set('seriesName', get('Series'));
  const number = Number(get('Number') ?? Number.NaN);
  if (Number.isFinite(number)) meta.seriesIndex = number;
  const author = get('Writer') ?? get('Penciller');
  if (author && !looksLikeUrl(author)) meta.author = author;
  set('publisher', get('Publisher'));
  set('description', get('Summary'));
  set('language', get('LanguageISO'));
  const genres = (get('Genre') ?? '')
    .split(',')
    .map((s) => s.trim())
    .filter(Boolean);
  if (genres.length > 0) meta.subjects = genres;
  set('publishedDate', publishedDate(get('Year'), get('Month'), get('Day')));
  set('identifier', get('GTIN') ?? get('Web'));
  return Object.keys(meta).length > 0 ? meta : undefined;
}

/** The ComicInfo.xml text of a ZIP archive, anywhere in it; undefined when it has none or is no ZIP. */
export function findComicInfoXml(bytes: Uint8Array): string | undefined {
  if (bytes.length < 4 || bytes[0] !== 0x50 || bytes[1] !== 0x4b) return undefined;
  try {
    const found = unzipSync(bytes, {
      filter: (file) => /(?:^|\/)comicinfo\.xml$/i.test(file.name) && file.originalSize <= MAX_COMIC_INFO_BYTES,
    });
    const first = Object.values(found)[0];
    return first ? new TextDecoder().decode(first) : undefined;
  } catch {
    return undefined;
  }
}

export function readComicInfoBytes(bytes: Uint8Array): ImportMetadata | undefined {
  const xml = findComicInfoXml(bytes);
  return xml === undefined ? undefined : parseComicInfoXml(xml);
}
