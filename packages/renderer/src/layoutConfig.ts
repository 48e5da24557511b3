// Appearance of reflowable books: merging a caller's partial config over the
// current one, the attributes handed to the paginator, and the style sheet
// given to every section document.

import type { LayoutConfig, LayoutTheme, PartialLayoutConfig, WritingMode } from './types';

export const DEFAULT_THEME: LayoutTheme = { fg: '#1a1a1a', bg: '#fafafa', dark: false };

export const DEFAULT_LAYOUT_CONFIG: LayoutConfig = {
  flow: 'paginated',
  gapPercent: 5,
  marginPx: 44,
  maxInlineSizePx: 720,
  maxBlockSizePx: 1440,
  maxColumnCount: 2,
  fontSizePx: 16,
  fontWeight: 400,
  lineHeight: 1.4,
  paragraphMargin: 0.6,
  justify: false,
  hyphenate: true,
  wordSpacingPx: 0,
  letterSpacingPx: 0,
  textIndentEm: 0,
  writingMode: 'auto',
  invertImages: false,
  codeHighlight: false,
  animated: false,
  // Accepted for stored settings; book scripts never run, whatever it says.
  allowScript: false,
  theme: DEFAULT_THEME,
  overrideColor: true,
  overrideFont: true,
  overrideLayout: true,
};

const NUMBER_FIELDS = [
  'gapPercent',
  'marginPx',
  'maxInlineSizePx',
  'maxBlockSizePx',
  'maxColumnCount',
  'fontSizePx',
  'fontWeight',
  'lineHeight',
  'paragraphMargin',
  'wordSpacingPx',
  'letterSpacingPx',
  'textIndentEm',
] as const;
const BOOLEAN_FIELDS = [
  'justify',
  'hyphenate',
  'invertImages',
  'codeHighlight',
  'animated',
  'allowScript',
  'overrideColor',
  'overrideFont',
  'overrideLayout',
] as const;
const STRING_FIELDS = ['fontFamily', 'cjkFontFamily', 'monoFontFamily', 'backgroundImage', 'extraCss'] as const;
const WRITING_MODES: readonly WritingMode[] = ['auto', 'horizontal-tb', 'vertical-rl', 'rtl'];
const MAX_CSS_CHARS = 512 * 1024;

const isRecord = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null;

/** Merges an untrusted partial config over `base`; invalid fields keep the base value. */
export function mergeLayoutConfig(base: LayoutConfig, partial: unknown): LayoutConfig {
  const out: LayoutConfig = { ...base, theme: { ...base.theme } };
  if (!isRecord(partial)) return out;
  for (const key of NUMBER_FIELDS) {
    const v = partial[key];
    if (typeof v === 'number' && Number.isFinite(v)) out[key] = v;
  }
  for (const key of BOOLEAN_FIELDS) {
    const v = partial[key];
    if (typeof v === 'boolean') out[key] = v;
  }
  for (const key of STRING_FIELDS) {
    const v = partial[key];
    if (typeof v === 'string' && v.length <= MAX_CSS_CHARS) {
      if (v === '') delete out[key];
      else out[key] = v;
    }
  }
  if (partial.flow === 'paginated' || partial.flow === 'scrolled') out.flow = partial.flow;
  if (WRITING_MODES.includes(partial.writingMode as WritingMode)) out.writingMode = partial.writingMode as WritingMode;
  const theme = partial.theme;
  if (isRecord(theme)) {
    if (typeof theme.fg === 'string') out.theme.fg = theme.fg;
    if (typeof theme.bg === 'string') out.theme.bg = theme.bg;
    if (typeof theme.dark === 'boolean') out.theme.dark = theme.dark;
    if (typeof theme.link === 'string') out.theme.link = theme.link;
  }
  return out;
}

export function resolveLayoutConfig(partial?: PartialLayoutConfig | unknown): LayoutConfig {
  return mergeLayoutConfig(DEFAULT_LAYOUT_CONFIG, partial);
}

export function clampColumnCount(n: number): number {
  const t = Math.trunc(n);
  return Number.isFinite(t) ? Math.min(2, Math.max(1, t)) : 2;
}

/** Attributes set on the paginator; null removes the attribute. */
export function layoutAttributes(c: LayoutConfig): Record<string, string | null> {
  return {
    flow: c.flow,
    gap: `${c.gapPercent}%`,
    margin: `${c.marginPx}px`,
    'max-inline-size': `${c.maxInlineSizePx}px`,
    'max-block-size': `${c.maxBlockSizePx}px`,
    'max-column-count': String(clampColumnCount(c.maxColumnCount)),
    animated: c.animated ? 'true' : null,
  };
}

const CODE_TOKEN_COLOURS: [string, string, string][] = [
  ['.hljs-keyword, .hljs-selector-tag, .hljs-built_in, .hljs-literal', '#a626a4', '#c792ea'],
  ['.hljs-string, .hljs-regexp, .hljs-symbol', '#50a14f', '#c3e88d'],
  ['.hljs-comment, .hljs-quote', '#a0a1a7', '#697098'],
  ['.hljs-number, .hljs-meta', '#986801', '#f78c6c'],
  ['.hljs-title, .hljs-title.function_, .hljs-section', '#4078f2', '#82aaff'],
  ['.hljs-attr, .hljs-variable, .hljs-template-variable', '#b76b01', '#ffcb6b'],
  ['.hljs-name, .hljs-tag, .hljs-selector-id, .hljs-selector-class', '#e45649', '#f07178'],
];

function codeHighlightCss(dark: boolean): string {
  const rules = ['pre code.hljs { display: block; overflow-x: auto; }'];
  for (const [selector, light, darkColour] of CODE_TOKEN_COLOURS) {
    const italic = selector.includes('comment') ? ' font-style: italic;' : '';
    rules.push(`${selector} { color: ${dark ? darkColour : light};${italic} }`);
  }
  return rules.join('\n');
}

/** The style sheet text given to every reflowable section document. */
export function buildLayoutStyleSheet(c: LayoutConfig): string {
  const { theme } = c;
  const pieces: string[] = [];
  if (c.overrideColor) pieces.push(`:root { color-scheme: ${theme.dark ? 'dark' : 'light'}; }`);

  const html: string[] = [];
  if (c.overrideColor) html.push(`color: ${theme.fg};`, `background: ${theme.bg};`);
  if (c.overrideFont) html.push(`font-size: ${c.fontSizePx}px;`, `font-weight: ${c.fontWeight};`);
  if (c.overrideLayout) {
    const hyphens = c.hyphenate ? 'auto' : 'manual';
    html.push(`line-height: ${c.lineHeight};`, `-webkit-hyphens: ${hyphens};`, `hyphens: ${hyphens};`);
    if (c.wordSpacingPx !== 0) html.push(`word-spacing: ${c.wordSpacingPx}px;`);
    if (c.letterSpacingPx !== 0) html.push(`letter-spacing: ${c.letterSpacingPx}px;`);
    if (c.writingMode === 'vertical-rl' || c.writingMode === 'horizontal-tb')
      html.push(`writing-mode: ${c.writingMode};`);
    else if (c.writingMode === 'rtl') html.push('direction: rtl;');
  }
  if (html.length) pieces.push(`html { ${html.join(' ')} }`);

  if (c.overrideFont) {
    if (c.fontFamily) pieces.push(`html, body, p, li, div { font-family: ${c.fontFamily} !important; }`);
    if (c.cjkFontFamily)
      pieces.push(`:is(:lang(zh), :lang(ja), :lang(ko)) { font-family: ${c.cjkFontFamily} !important; }`);
    if (c.monoFontFamily) pieces.push(`code, pre, kbd, samp, tt { font-family: ${c.monoFontFamily} !important; }`);
  }
  pieces.push(`body { margin: 0;${c.overrideLayout && c.justify ? ' text-align: justify;' : ''} }`);
  if (c.overrideColor) pieces.push(`body { color: ${theme.fg}; background-color: transparent; }`);
  if (c.overrideLayout) {
    const indent = c.textIndentEm !== 0 ? ` text-indent: ${c.textIndentEm}em;` : '';
    pieces.push(`p { margin-top: ${c.paragraphMargin}em; margin-bottom: ${c.paragraphMargin}em;${indent} }`);
  }
  if (c.overrideColor) pieces.push(`a:any-link { color: ${theme.link ?? theme.fg}; }`);
  if (c.overrideColor && c.invertImages && theme.dark)
    pieces.push('img, picture, svg, video { filter: invert(1) hue-rotate(180deg); }');
  if (c.overrideColor && c.backgroundImage)
    pieces.push(`html { background-image: ${c.backgroundImage}; background-attachment: fixed; }`);
  if (c.codeHighlight) pieces.push(codeHighlightCss(theme.dark));
  if (c.extraCss) pieces.push(c.extraCss);
  return pieces.join('\n');
}
