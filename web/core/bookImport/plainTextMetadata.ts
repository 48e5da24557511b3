// Title and author of a plain-text book. Such files carry no metadata, so
// the file name is read the ways Chinese web novels are usually named
// (《书名》作者, [作者]书名, 书名_作者 …), then the top of the text for
// "作者：" / "Author:" and "书名：" / "Title:" lines.

import { titleFromFileName } from './markdownMetadata';
import type { ImportMetadata } from './metadata';

const SEPARATORS = '[\\s_-]*';
const FILE_NAME_RULES: readonly { pattern: RegExp; title: number; author?: number }[] = [
  { pattern: new RegExp(`^《([^》]+)》${SEPARATORS}(\\S.*)$`, 's'), title: 1, author: 2 },
  { pattern: new RegExp(`^(.*\\S)${SEPARATORS}《([^》]+)》$`, 's'), title: 2, author: 1 },
  { pattern: /^《([^》]+)》$/s, title: 1 },
  { pattern: new RegExp(`^(?:\\[([^\\]]+)\\]|【([^】]+)】)${SEPARATORS}(\\S.*)$`, 's'), title: 3, author: 1 },
];

const CJK_IDEOGRAPH = /[\u4e00-\u9fff]/;

/** An author at the end of a name counts only when it looks like a Chinese name. */
const isLikelyAuthor = (s: string): boolean => CJK_IDEOGRAPH.test(s) && [...s].length <= 8 && !/\s/.test(s);

function fromFileName(name: string): { title: string; author?: string } {
  for (const rule of FILE_NAME_RULES) {
    const m = rule.pattern.exec(name);
    if (!m) continue;
    // The bracket rule has two author groups, one per bracket kind.
    const author = rule.author === undefined ? undefined : (m[rule.author] ?? m[rule.author + 1]);
    const title = (m[rule.title] as string).trim();
    const cleanAuthor = author?.replace(/[\s_-]+$/, '').trim();
    if (title !== '' && (rule.author === undefined || cleanAuthor)) {
      return cleanAuthor ? { title, author: cleanAuthor } : { title };
    }
  }
  for (const split of [/^(.*\S)_+([^_]+)$/s, /^(.*\S)\s+(\S+)$/s]) {
    const m = split.exec(name);
    if (m && isLikelyAuthor(m[2] as string)) return { title: (m[1] as string).trim(), author: m[2] as string };
  }
  return { title: name };
}

const AUTHOR_LINE = /^(?:(?:作者|著者)\s*[：:]|author\s*:)\s*(.*)$/i;
const TITLE_LINE = /^(?:(?:书名|書名|标题|題名)\s*[：:]|title\s*:)\s*(.*)$/i;
const SCANNED_LINES = 20;
const MAX_LABEL_LINE = 40;

export function readPlainTextMetadata(text: string, fileName: string): ImportMetadata {
  const named = fromFileName(titleFromFileName(fileName));
  let { title, author } = named;
  const lines = text
    .split(/\r\n?|\n/)
    .map((line) => line.trim())
    .filter((line) => line !== '')
    .slice(0, SCANNED_LINES);
  for (const line of lines) {
    if (line.length > MAX_LABEL_LINE) continue;
    const authorLine = author === undefined ? AUTHOR_LINE.exec(line) : null;
    const value = authorLine?.[1]?.trim();
    if (value) {
      author = value;
      continue;
    }
    const titleLine = named.author === undefined ? TITLE_LINE.exec(line) : null;
    const newTitle = titleLine?.[1]?.trim();
    if (newTitle) title = newTitle;
  }
  return author ? { title, author } : { title };
}
