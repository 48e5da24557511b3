import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { EAGER_CATALOG, loadCatalog } from './catalogs';
import { LOCALES } from './locales';
import { formatMessage, type Catalog } from './translate';

const webRoot = fileURLToPath(new URL('..', import.meta.url));
const cataloguesDir = fileURLToPath(new URL('./catalogues', import.meta.url));
const en = EAGER_CATALOG.en;

function readCatalogue(code: string): Catalog {
  return JSON.parse(readFileSync(join(cataloguesDir, `${code}.json`), 'utf8')) as Catalog;
}

function placeholders(text: string): Set<string> {
  const names = new Set<string>();
  for (const match of text.matchAll(/\{(\w+)(?:\}|,\s*plural\s*,)/g)) names.add(match[1] as string);
  return names;
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === 'out' || entry.name === 'node_modules' ? [] : sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

// `t('key')` or `t("key", { a, b: 1 })` with a literal key and, when given, a
// flat parameter object; screens that hold `t` under the name `text` count too.
const T_CALL = /\b(?:t|text)\(\s*(['"])([\w.-]+)\1\s*(?:,\s*\{([^{}]*)\})?/g;
// Keys held as data in tables: `labelKey: 'nav.library'`, `titleKey: "…"`, any
// property ending in `Key` (optional or not) whose value is a dotted literal.
const DATA_KEY = /\b\w*Key\??\s*:\s*(['"])([\w-]+(?:\.[\w-]+)+)\1/g;

interface KeyUse {
  file: string;
  key: string;
  params: string[];
}

function keyUsesIn(file: string, text: string): KeyUse[] {
  const calls = [...text.matchAll(T_CALL)].map((match) => ({
    file,
    key: match[2] as string,
    params: (match[3] ?? '')
      .split(',')
      .map((part) => part.split(':')[0]?.trim() ?? '')
      .filter((name) => /^\w+$/.test(name)),
  }));
  const data = [...text.matchAll(DATA_KEY)].map((match) => ({ file, key: match[2] as string, params: [] }));
  return [...calls, ...data];
}

function keyUses(): KeyUse[] {
  return sourceFiles(webRoot).flatMap((path) => keyUsesIn(relative(webRoot, path), readFileSync(path, 'utf8')));
}

describe('catalogues', () => {
  it('has one catalogue file per interface language', () => {
    const files = readdirSync(cataloguesDir).map((name) => name.replace(/\.json$/, ''));
    expect(files.sort()).toEqual([...LOCALES].sort());
  });

  it('finds keys in calls and in tables, but not plain values', () => {
    const cases: [string, string[]][] = [
      ["t('cmd.close')", ['cmd.close']],
      ['text("library.count", { n: books.length })', ['library.count']],
      ["{ href: '/stats', labelKey: 'nav.stats' }", ['nav.stats']],
      ['{ titleKey: "applock.setTitle", promptKey?: \'applock.enterNew\' }', ['applock.setTitle', 'applock.enterNew']],
      ["{ sortKey: 'title', key: 'nav.stats', shiftKey: true }", []],
      // biome-ignore lint/suspicious/noTemplateCurlyInString: source text holding a template literal
      ['const titleKey = `nav.${id}`;', []],
    ];
    for (const [source, keys] of cases) {
      expect(
        keyUsesIn('fixture.ts', source).map((use) => use.key),
        source,
      ).toEqual(keys);
    }
    expect(keyUsesIn('fixture.ts', "t('applock.entered', { n, total: 6 })")[0]?.params).toEqual(['n', 'total']);
  });

  it('gives every key the code uses an English and a Simplified Chinese text, with the placeholders it passes', () => {
    const problems: string[] = [];
    for (const use of keyUses()) {
      for (const [code, catalogue] of Object.entries(EAGER_CATALOG)) {
        if (!Object.hasOwn(catalogue, use.key)) problems.push(`${use.file}: "${use.key}" is missing from ${code}`);
      }
      const english = en[use.key];
      if (english === undefined) continue;
      const known = placeholders(english);
      for (const name of use.params) {
        if (!known.has(name))
          problems.push(`${use.file}: "${use.key}" is given {${name}}, which the English text lacks`);
      }
    }
    expect(problems).toEqual([]);
  });

  it('keeps Simplified Chinese complete', () => {
    expect(Object.keys(EAGER_CATALOG.zh).sort()).toEqual(Object.keys(en).sort());
  });

  it.each(LOCALES.map((code) => [code]))(
    '%s holds only English keys, English placeholders and well-formed texts',
    (code) => {
      const catalogue = readCatalogue(code);
      const problems: string[] = [];
      for (const [key, text] of Object.entries(catalogue)) {
        const english = en[key];
        if (typeof text !== 'string' || text.trim() === '') problems.push(`${key}: empty or not text`);
        if (english === undefined) {
          problems.push(`${key}: not an English key`);
          continue;
        }
        const known = placeholders(english);
        const used = placeholders(text);
        for (const name of used) if (!known.has(name)) problems.push(`${key}: {${name}} is not in the English text`);
        // With every parameter given, no syntax may survive: an unbalanced or
        // misspelt plural block shows up as leftover braces.
        const params = Object.fromEntries([...known].map((name) => [name, 2]));
        if (/[{}]/.test(formatMessage(text, params, code))) problems.push(`${key}: malformed message`);
      }
      expect(problems).toEqual([]);
    },
  );

  it('loads every other language lazily and nothing for the eager or unknown ones', async () => {
    const lazy = LOCALES.filter((code) => code !== 'en' && code !== 'zh');
    const loaded = await Promise.all(lazy.map((code) => loadCatalog(code)));
    for (const [index, messages] of loaded.entries()) expect(messages).toEqual(readCatalogue(lazy[index] as string));
    expect(await loadCatalog('en')).toBeUndefined();
    expect(await loadCatalog('zh')).toBeUndefined();
    expect(await loadCatalog('xx')).toBeUndefined();
    expect(await loadCatalog('toString')).toBeUndefined();
  });
});
