// The page colours and textures the reader offers, and the theme a pane is
// shown in for a view settings record.
import { isDarkBackground } from './colours';

export interface ReaderTheme {
  fg: string;
  bg: string;
  dark: boolean;
  link?: string;
}

export const READER_THEME_KEYS = [
  'light',
  'gray',
  'sepia',
  'grass',
  'pink',
  'sky',
  'daylight',
  'orange',
  'aurora',
  'contrast',
  'sunset',
  'dark',
] as const;
export type ReaderThemeKey = (typeof READER_THEME_KEYS)[number];
export const CUSTOM_THEME_KEY = 'custom';

export const READER_THEMES: Readonly<Record<ReaderThemeKey, ReaderTheme>> = {
  light: { fg: '#1a1a1a', bg: '#fafafa', dark: false },
  gray: { fg: '#2b2b2b', bg: '#e9e9e9', dark: false },
  sepia: { fg: '#5b4636', bg: '#f4ecd8', dark: false },
  grass: { fg: '#35402e', bg: '#e3ead9', dark: false },
  pink: { fg: '#5b3a44', bg: '#f6e3e8', dark: false },
  sky: { fg: '#2e3a47', bg: '#dbe7f1', dark: false },
  daylight: { fg: '#4a4133', bg: '#f6efd9', dark: false },
  orange: { fg: '#5a3d28', bg: '#f7e6d2', dark: false },
  aurora: { fg: '#2b3540', bg: '#dde3ea', dark: false },
  contrast: { fg: '#000000', bg: '#ffffff', dark: false },
  sunset: { fg: '#4a352b', bg: '#f3e2d0', dark: false },
  dark: { fg: '#cfcfcf', bg: '#121212', dark: true, link: '#8ab4f8' },
};

export interface ReaderThemeSwatch {
  key: ReaderThemeKey;
  bg: string;
  fg: string;
}

export const READER_THEME_SWATCHES: readonly ReaderThemeSwatch[] = READER_THEME_KEYS.map((key) => ({
  key,
  bg: READER_THEMES[key].bg,
  fg: READER_THEMES[key].fg,
}));

/** E-ink screens get one fixed theme, whatever else is chosen. */
export const EINK_THEME: ReaderTheme = { fg: '#111111', bg: '#ffffff', dark: false };

export const READER_BACKGROUND_KEYS = ['none', 'paper', 'linen', 'warmth'] as const;
export type ReaderBackgroundKey = (typeof READER_BACKGROUND_KEYS)[number];

export interface ReaderBackground {
  key: ReaderBackgroundKey;
  /** The value of `backgroundImage`. */
  css: string;
  /** A stronger version of the texture, for its swatch. */
  preview: string;
}

export const READER_BACKGROUNDS: readonly ReaderBackground[] = [
  { key: 'none', css: '', preview: 'transparent' },
  {
    key: 'paper',
    css: 'repeating-linear-gradient(0deg, rgba(0,0,0,0.018) 0 1px, transparent 1px 3px)',
    preview: 'repeating-linear-gradient(0deg, rgba(0,0,0,0.06) 0 1px, transparent 1px 3px)',
  },
  {
    key: 'linen',
    css: 'repeating-linear-gradient(45deg, rgba(0,0,0,0.02) 0 2px, transparent 2px 4px)',
    preview: 'repeating-linear-gradient(45deg, rgba(0,0,0,0.08) 0 2px, transparent 2px 4px)',
  },
  {
    key: 'warmth',
    css: 'radial-gradient(120% 120% at 50% 0%, rgba(255,196,120,0.12), transparent 60%)',
    preview: 'radial-gradient(120% 120% at 50% 0%, rgba(255,196,120,0.6), transparent 70%)',
  },
];

export interface ThemeChoice {
  themeKey: string;
  customThemeBg: string;
  customThemeFg: string;
  eink: boolean;
}

/** The colours a pane is shown in. */
export function resolveReaderTheme(choice: ThemeChoice): ReaderTheme {
  if (choice.eink) return EINK_THEME;
  if (choice.themeKey === CUSTOM_THEME_KEY) {
    return { fg: choice.customThemeFg, bg: choice.customThemeBg, dark: isDarkBackground(choice.customThemeBg) };
  }
  return Object.hasOwn(READER_THEMES, choice.themeKey)
    ? READER_THEMES[choice.themeKey as ReaderThemeKey]
    : READER_THEMES.light;
}
