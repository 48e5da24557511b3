// Plain text as XHTML paragraphs: blank lines part paragraphs, single line
// breaks stay line breaks.

import { xmlText } from './xmlText';

export const EMPTY_BODY = '<p></p>';

export const normalizeLineEnds = (text: string): string => text.replace(/\r\n?/g, '\n');

export function plainTextToXhtml(text: string): string {
  const blocks = normalizeLineEnds(text)
    .split(/\n{2,}/)
    .map((block) => block.trim())
    .filter((block) => block !== '');
  if (blocks.length === 0) return EMPTY_BODY;
  return blocks.map((block) => `<p>${xmlText(block).replace(/\n/g, '<br/>')}</p>`).join('\n');
}
