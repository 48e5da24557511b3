// The page colours a book is shown in while the reader has chosen none: the
// light or the dark reading theme, after the interface's own theme.

export interface ReaderTheme {
  fg: string;
  bg: string;
  dark: boolean;
  link?: string;
}

export const LIGHT_READER_THEME: ReaderTheme = { fg: '#1a1a1a', bg: '#fafafa', dark: false };
export const DARK_READER_THEME: ReaderTheme = { fg: '#cfcfcf', bg: '#121212', dark: true, link: '#8ab4f8' };

export function readerThemeFor(interfaceTheme: 'light' | 'dark'): ReaderTheme {
  return interfaceTheme === 'dark' ? DARK_READER_THEME : LIGHT_READER_THEME;
}
