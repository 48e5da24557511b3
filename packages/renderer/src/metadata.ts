// Normalises what the format readers report into our metadata and table of
// contents records. Everything here comes from the book file: untrusted.

import type { BookMetadata, TocItem } from './types';
import { packageTextFields } from './packageText';

const MAX_TEXT = 64 * 1024;
const MAX_LIST = 200;
const MAX_TOC_ITEMS = 10_000;
const MAX_TOC_DEPTH = 16;

const isRecord = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);

/** A string, or the first string value of a language map. */
export function languageMapText(x: unknown): string | undefined {
  if (typeof x === 'string') return x.slice(0, MAX_TEXT);
  if (isRecord(x)) {
    for (const v of Object.values(x)) if (typeof v === 'string') return v.slice(0, MAX_TEXT);
  }
  return undefined;
}

const asList = (x: unknown): unknown[] => (Array.isArray(x) ? x.slice(0, MAX_LIST) : x == null ? [] : [x]);

function contributorName(x: unknown): string | undefined {
  if (typeof x === 'string') return x.slice(0, MAX_TEXT);
  if (isRecord(x)) return languageMapText(x.name);
  return undefined;
}

function joinNames(x: unknown): string {
  return asList(x)
    .map(contributorName)
    .filter((s): s is string => !!s && s.trim() !== '')
    .join(', ');
}

function firstIsbn(ids: unknown[]): string | undefined {
  for (const id of ids) {
    if (typeof id === 'string' && /^urn:isbn:/i.test(id)) return id;
    if (isRecord(id) && typeof id.scheme === 'string' && /isbn/i.test(id.scheme)) {
      const value = typeof id.value === 'string' || typeof id.value === 'number' ? String(id.value) : '';
      if (value) return `urn:isbn:${value}`;
    }
  }
  return undefined;
}

function firstSeries(belongsTo: unknown): { name?: string; position?: unknown } | undefined {
  if (!isRecord(belongsTo)) return undefined;
  const series = belongsTo.series;
  const first = Array.isArray(series) ? series[0] : series;
  if (!isRecord(first)) return undefined;
  return { name: languageMapText(first.name), position: first.position };
}

function seriesIndexOf(x: unknown): number | undefined {
  const n = typeof x === 'number' ? x : typeof x === 'string' ? parseFloat(x) : NaN;
  return Number.isFinite(n) ? n : undefined;
}

/**
 * Our metadata record from the reader's, with the title's and author's
 * language and direction from the package document when there is one;
 * every optional field only when non-empty.
 */
export function normalizeBookMetadata(raw: unknown, packageDoc?: Document | null): BookMetadata {
  const m = isRecord(raw) ? raw : {};
  const out: BookMetadata = {
    title: languageMapText(m.title) ?? '',
    author: joinNames(m.author),
  };
  const set = <K extends keyof BookMetadata>(key: K, value: BookMetadata[K] | undefined) => {
    if (value === undefined) return;
    if (typeof value === 'string' && value.trim() === '') return;
    if (Array.isArray(value) && value.length === 0) return;
    out[key] = value;
  };
  set('titleSort', languageMapText(m.sortAs));
  const firstAuthor = asList(m.author)[0];
  if (isRecord(firstAuthor)) set('authorSort', languageMapText(firstAuthor.sortAs));
  set('language', languageMapText(asList(m.language)[0]));
  set('subtitle', languageMapText(m.subtitle));
  set('translator', joinNames(m.translator));
  set('illustrator', joinNames(m.illustrator));
  set('narrator', joinNames(m.narrator));
  set('publisher', joinNames(m.publisher));
  set('publishedDate', typeof m.published === 'string' ? m.published.slice(0, 64) : undefined);
  set(
    'subjects',
    asList(m.subject)
      .map(contributorName)
      .filter((s): s is string => !!s && s.trim() !== ''),
  );
  set('description', languageMapText(m.description));
  set('identifier', firstIsbn([...asList(m.altIdentifier), ...asList(m.identifier)]));
  const series = firstSeries(m.belongsTo);
  set('seriesName', series?.name);
  set('seriesIndex', series ? seriesIndexOf(series.position) : undefined);
  Object.assign(out, packageTextFields(packageDoc));
  return out;
}

/** The table of contents tree with labels and hrefs always strings. */
export function normalizeToc(raw: unknown): TocItem[] {
  let budget = MAX_TOC_ITEMS;
  const walk = (items: unknown, depth: number): TocItem[] => {
    if (!Array.isArray(items) || depth > MAX_TOC_DEPTH) return [];
    const out: TocItem[] = [];
    for (const item of items) {
      if (budget-- <= 0) break;
      if (!isRecord(item)) continue;
      const entry: TocItem = {
        label: (languageMapText(item.label) ?? '').trim(),
        href: typeof item.href === 'string' ? item.href : '',
      };
      const sub = walk(item.subitems, depth + 1);
      if (sub.length) entry.subitems = sub;
      out.push(entry);
    }
    return out;
  };
  return walk(raw, 0);
}
