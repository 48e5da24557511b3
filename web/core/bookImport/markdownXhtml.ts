// The Markdown most notes and drafts use, as XHTML: headings, paragraphs,
// lists, block quotes, code blocks, rules, emphasis, code and links. All
// text is escaped first and markup is only ever added around it, so nothing
// in the file becomes markup of its own.

import { EMPTY_BODY, normalizeLineEnds } from './plainTextXhtml';
import { escapeXml, removeXmlForbidden } from './xmlText';

// Placeholders for finished pieces (code spans, links) that later rules must
// not touch. U+FFFF never survives removeXmlForbidden, so it cannot clash.
const HOLE = '\uffff';
const HOLE_PATTERN = /\uffff(\d+)\uffff/g;

/** http, https and mailto links, and references inside the book; anything else could run or leave the book. */
export function isSafeLinkTarget(address: string): boolean {
  // Browsers drop tabs and line breaks inside addresses and leading blanks
  // and controls before them, so "java\tscript:" is still a script address.
  // biome-ignore lint/suspicious/noControlCharactersInRegex: the controls are what is being removed.
  const cleaned = address.replace(/[\t\n\r]/g, '').replace(/^[\u0000-\u0020]+/, '');
  if (cleaned.startsWith('//') || cleaned.startsWith('\\')) return false;
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(cleaned);
  if (!scheme) return true;
  return ['http', 'https', 'mailto'].includes((scheme[1] as string).toLowerCase());
}

const unescapeXml = (text: string): string =>
  text.replace(/&(amp|lt|gt|quot);/g, (_, name: string) => ({ amp: '&', lt: '<', gt: '>', quot: '"' })[name] as string);

function emphasis(text: string): string {
  return text
    .replace(/\*\*(.+?)\*\*/g, '<strong>$1</strong>')
    .replace(/\*([^*\n]+)\*/g, '<em>$1</em>')
    .replace(/(^|\s)_([^_]+)_(?=$|[\s.,!?;:])/g, '$1<em>$2</em>');
}

/** Inline formatting of text that is already escaped. */
export function formatInline(escaped: string): string {
  const held: string[] = [];
  const hold = (markup: string) => `${HOLE}${held.push(markup) - 1}${HOLE}`;
  let text = escaped.replace(/`([^`]+)`/g, (_, code: string) => hold(`<code>${code}</code>`));
  text = text.replace(/\[([^\]]*)\]\(([^()\s]*)\)/g, (_, label: string, address: string) => {
    const inner = emphasis(label);
    return isSafeLinkTarget(unescapeXml(address)) ? hold(`<a href="${address}">${inner}</a>`) : hold(inner);
  });
  text = emphasis(text);
  // Links may hold code spans, so restore until nothing is left to restore.
  while (text.includes(HOLE)) text = text.replace(HOLE_PATTERN, (_, i: string) => held[Number(i)] as string);
  return text;
}

const inline = (raw: string): string => formatInline(escapeXml(raw));

const FENCE = /^```/;
const HEADING = /^(#{1,6})\s+(\S.*)$/;
const RULE = /^(?:-{3,}|\*{3,}|_{3,})$/;
const UNORDERED = /^\s*[-*+]\s+(.*)$/;
const ORDERED = /^\s*\d+\.\s+(.*)$/;
const QUOTE = /^> ?(.*)$/;

export function markdownToXhtml(markdown: string): string {
  const lines = normalizeLineEnds(removeXmlForbidden(markdown)).split('\n');
  const out: string[] = [];
  let paragraph: string[] = [];
  const flush = () => {
    const text = paragraph.join(' ').trim();
    if (text !== '') out.push(`<p>${inline(text)}</p>`);
    paragraph = [];
  };
  // Collects the run of lines from `start` that match `pattern`, as captured texts.
  const run = (start: number, pattern: RegExp): string[] => {
    const items: string[] = [];
    for (let j = start; j < lines.length; j++) {
      const m = pattern.exec(lines[j] as string);
      if (!m) break;
      items.push((m[1] as string).trim());
    }
    return items;
  };

  for (let i = 0; i < lines.length; i++) {
    const line = lines[i] as string;
    const trimmed = line.trim();
    if (FENCE.test(trimmed)) {
      flush();
      let end = i + 1;
      while (end < lines.length && !FENCE.test((lines[end] as string).trim())) end++;
      out.push(`<pre><code>${escapeXml(lines.slice(i + 1, end).join('\n'))}</code></pre>`);
      i = end;
      continue;
    }
    const heading = HEADING.exec(line);
    if (heading) {
      flush();
      const level = (heading[1] as string).length;
      out.push(`<h${level}>${inline((heading[2] as string).trim())}</h${level}>`);
      continue;
    }
    if (RULE.test(trimmed)) {
      flush();
      out.push('<hr/>');
      continue;
    }
    const list = UNORDERED.test(line) ? ['ul', UNORDERED] : ORDERED.test(line) ? ['ol', ORDERED] : undefined;
    if (list) {
      flush();
      const [tag, pattern] = list as [string, RegExp];
      const items = run(i, pattern);
      out.push(`<${tag}>${items.map((item) => `<li>${inline(item)}</li>`).join('')}</${tag}>`);
      i += items.length - 1;
      continue;
    }
    if (QUOTE.test(line)) {
      flush();
      const texts = run(i, QUOTE);
      const text = texts.join(' ').trim();
      out.push(`<blockquote><p>${inline(text)}</p></blockquote>`);
      i += texts.length - 1;
      continue;
    }
    if (trimmed === '') {
      flush();
      continue;
    }
    paragraph.push(trimmed);
  }
  flush();
  return out.length === 0 ? EMPTY_BODY : out.join('\n');
}
