// Metadata of a Markdown file: its YAML-style front matter (the flat subset
// notes apps write), else its first heading, else its file name.

import type { ImportMetadata } from './metadata';

type FrontMatter = Map<string, string | string[]>;

const unquote = (value: string): string => {
  const m = /^(["'])(.*)\1$/s.exec(value);
  return m ? (m[2] as string) : value;
};

/** The front matter's fields, or undefined when the text opens with none. */
export function parseFrontMatter(lines: readonly string[]): { fields: FrontMatter; end: number } | undefined {
  if (lines[0]?.trim() !== '---') return undefined;
  let end = 1;
  while (end < lines.length && !['---', '...'].includes((lines[end] as string).trim())) end++;
  if (end >= lines.length) return undefined;
  const fields: FrontMatter = new Map();
  for (let i = 1; i < end; i++) {
    const line = lines[i] as string;
    if (line.trim() === '' || line.trim().startsWith('#')) continue;
    const m = /^\s*([A-Za-z0-9_-]+)\s*:(.*)$/.exec(line);
    if (!m) continue;
    const key = (m[1] as string).toLowerCase();
    const value = (m[2] as string).trim();
    if (value.startsWith('[') && value.endsWith(']')) {
      const items = value
        .slice(1, -1)
        .split(',')
        .map((item) => unquote(item.trim()).trim());
      fields.set(
        key,
        items.filter((item) => item !== ''),
      );
    } else if (value === '') {
      const items: string[] = [];
      while (i + 1 < end && /^\s*- /.test(lines[i + 1] as string)) {
        i++;
        items.push(unquote((lines[i] as string).replace(/^\s*- /, '').trim()));
      }
      if (items.length > 0) fields.set(key, items);
    } else {
      fields.set(key, unquote(value));
    }
  }
  return { fields, end };
}

function pick(fields: FrontMatter, ...keys: string[]): string | string[] | undefined {
  for (const key of keys) {
    const value = fields.get(key);
    if (value !== undefined && value.length > 0) return value;
  }
  return undefined;
}

function text(fields: FrontMatter, ...keys: string[]): string | undefined {
  const value = pick(fields, ...keys);
  const joined = Array.isArray(value) ? value.join(', ') : value?.trim();
  return joined ? joined : undefined;
}

function list(fields: FrontMatter, ...keys: string[]): string[] | undefined {
  const value = pick(fields, ...keys);
  const items = (Array.isArray(value) ? value : (value?.split(',') ?? [])).map((s) => s.trim()).filter(Boolean);
  return items.length > 0 ? items : undefined;
}

const FILE_EXTENSION = /\.(?:txt|md|markdown)$/i;

export const titleFromFileName = (name: string): string => name.replace(FILE_EXTENSION, '').trim();

export function readMarkdownMetadata(lines: readonly string[], fileName: string): ImportMetadata {
  const front = parseFrontMatter(lines);
  const fields = front?.fields ?? new Map();
  const meta: ImportMetadata = {};
  const set = <K extends keyof ImportMetadata>(key: K, value: ImportMetadata[K] | undefined) => {
    if (value !== undefined) meta[key] = value;
  };
  set('title', text(fields, 'title'));
  set('author', text(fields, 'author') ?? text(fields, 'authors'));
  set('publishedDate', text(fields, 'date') ?? text(fields, 'published') ?? text(fields, 'pubdate'));
  set('subjects', list(fields, 'tags') ?? list(fields, 'keywords') ?? list(fields, 'categories'));
  set('description', text(fields, 'description', 'summary', 'excerpt', 'abstract'));
  set('publisher', text(fields, 'publisher'));
  set('language', text(fields, 'language', 'lang'));
  set('identifier', text(fields, 'identifier', 'isbn', 'uuid'));
  set('seriesName', text(fields, 'series'));
  const index = Number(text(fields, 'series_index', 'seriesindex') ?? Number.NaN);
  if (Number.isFinite(index)) meta.seriesIndex = index;
  if (!meta.title) {
    for (const line of lines.slice(front ? front.end + 1 : 0)) {
      const heading = /^#\s+(\S.*)$/.exec(line.trim());
      if (heading) {
        meta.title = (heading[1] as string).trim();
        break;
      }
    }
  }
  meta.title ||= titleFromFileName(fileName);
  return meta;
}
