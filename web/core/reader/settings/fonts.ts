// Fonts for the reader's font menus: the built-in family lists, the reader's
// own imported fonts, and the face rules that make those usable in a book.

export const FONT_FORMATS = {
  ttf: 'truetype',
  otf: 'opentype',
  woff: 'woff',
  woff2: 'woff2',
} as const;
export type FontExtension = keyof typeof FONT_FORMATS;
export type FontFormat = (typeof FONT_FORMATS)[FontExtension];

export const FONT_FILE_ACCEPT = '.ttf,.otf,.woff,.woff2';
export const MAX_FONT_FAMILY_NAME_CHARS = 100;

export interface CustomFont {
  id: string;
  family: string;
  /** The whole file as a data URL; empty for a font known only from sync. */
  dataUrl: string;
  format: FontFormat;
  createdAt: number;
  contentHash?: string;
}

export interface FontMenuEntry {
  label: string;
  /** The family list given to the book; empty for the book's own fonts. */
  value: string;
}

export const BUILT_IN_FONTS: readonly FontMenuEntry[] = [
  { label: 'Default', value: '' },
  { label: 'Serif', value: 'Georgia, "Times New Roman", serif' },
  { label: 'Sans', value: '"Helvetica Neue", Arial, sans-serif' },
  { label: 'Mono', value: 'ui-monospace, "SF Mono", Menlo, monospace' },
];

/** The format of a font file by its name, or undefined for other files. */
export function fontFormatOf(fileName: string): FontFormat | undefined {
  const ext = /\.([a-z0-9]+)$/i.exec(fileName)?.[1]?.toLowerCase();
  return ext && Object.hasOwn(FONT_FORMATS, ext) ? FONT_FORMATS[ext as FontExtension] : undefined;
}

/**
 * A family name safe to quote in a style sheet: no quotes, escapes, markup
 * or control characters, so a file name cannot end the string it sits in.
 */
export function cleanFontFamily(name: string): string {
  const cleaned = name
    .replace(/["'\\;{}<>\p{Cc}]/gu, '')
    .replace(/\s+/g, ' ')
    .trim()
    .slice(0, MAX_FONT_FAMILY_NAME_CHARS)
    .trim();
  return cleaned === '' ? 'Custom' : cleaned;
}

/** The family a font file is listed under: its name without the extension. */
export function fontFamilyFromFileName(fileName: string): string {
  return cleanFontFamily(fileName.replace(/\.(?:ttf|otf|woff2?)$/i, ''));
}

/** The font menu: the built-in lists, then each custom font by its quoted family. */
export function fontMenu(fonts: readonly Pick<CustomFont, 'family'>[]): FontMenuEntry[] {
  return [
    ...BUILT_IN_FONTS,
    ...fonts.map((font) => ({ label: font.family, value: `"${cleanFontFamily(font.family)}"` })),
  ];
}

export interface FontFaceSource {
  family: string;
  format: FontFormat;
  /** Where the font's bytes are: a blob URL made once for the open book. */
  url: string;
}

const SAFE_URL = /^(?:blob:|data:font\/|data:application\/)[^"\\\s]*$/;
const KNOWN_FORMATS = new Set<string>(Object.values(FONT_FORMATS));

/** One face rule per font, each on its own line; faces with an unsafe URL or format are left out. */
export function fontFaceCss(faces: readonly FontFaceSource[]): string {
  return faces
    .filter((face) => SAFE_URL.test(face.url) && KNOWN_FORMATS.has(face.format))
    .map(
      (face) =>
        `@font-face { font-family: "${cleanFontFamily(face.family)}"; src: url("${face.url}") format("${face.format}"); font-display: swap; }`,
    )
    .join('\n');
}

/** Font files larger than this are refused at import: no text face needs more. */
export const MAX_FONT_FILE_BYTES = 30 * 1024 * 1024;
// A data URL holds the bytes in base64, a third larger, plus its header.
const MAX_DATA_URL_CHARS = Math.ceil(MAX_FONT_FILE_BYTES / 3) * 4 + 100;
const CONTENT_HASH = /^[0-9a-f]{64}$/;

/** Reads a stored or synced font record; undefined when it cannot be one. */
export function resolveCustomFont(raw: unknown): CustomFont | undefined {
  if (typeof raw !== 'object' || raw === null) return undefined;
  const { id, family, dataUrl, format, createdAt, contentHash } = raw as Record<string, unknown>;
  if (typeof id !== 'string' || id === '' || id.length > 100) return undefined;
  if (typeof format !== 'string' || !KNOWN_FORMATS.has(format)) return undefined;
  const data =
    typeof dataUrl === 'string' && dataUrl.startsWith('data:') && dataUrl.length <= MAX_DATA_URL_CHARS ? dataUrl : '';
  const font: CustomFont = {
    id,
    family: cleanFontFamily(typeof family === 'string' ? family : ''),
    dataUrl: data,
    format: format as FontFormat,
    createdAt: typeof createdAt === 'number' && Number.isFinite(createdAt) ? createdAt : 0,
  };
  if (typeof contentHash === 'string' && CONTENT_HASH.test(contentHash)) font.contentHash = contentHash;
  return font;
}
