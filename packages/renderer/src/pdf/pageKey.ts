// A stable identity for the text content of a displayed PDF page.

export function hashText(text: string): number {
  let h = 5381;
  for (let i = 0; i < text.length; i++) h = (Math.imul(h, 33) + text.charCodeAt(i)) | 0;
  return h >>> 0;
}

export function pdfPageKey(spanTexts: readonly string[], sectionIndex: number): string {
  if (!spanTexts.length) return `pdf:idx:${sectionIndex}`;
  return `pdf:${hashText(spanTexts.join('\u0001')).toString(36)}`;
}
