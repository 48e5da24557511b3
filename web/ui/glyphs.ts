// The drawings behind Icon, on a 24-unit square. Filled glyphs are one solid
// path (holes by even-odd); outline glyphs are strokes.

import type { IconName } from '../core/navigation/iconNames';

export interface Glyph {
  d: string;
  outline: boolean;
}

const fill = (d: string): Glyph => ({ d, outline: false });
const line = (d: string): Glyph => ({ d, outline: true });

export const GLYPHS: Record<IconName, Glyph> = {
  library: fill('M3.5 4h4v16h-4zM9 4h4v16H9zM14.6 5.3l3.9-1.1 4 15.4-3.9 1.1z'),
  headphones: fill(
    'M12 3a9 9 0 0 0-9 9v6a3 3 0 0 0 3 3h2v-8H5v-1a7 7 0 0 1 14 0v1h-3v8h2a3 3 0 0 0 3-3v-6a9 9 0 0 0-9-9z',
  ),
  explore: fill(
    'M12 2a10 10 0 1 1 0 20 10 10 0 0 1 0-20zm4.5 5.5-6.2 2.8-2.8 6.2 6.2-2.8zM12 10.6a1.4 1.4 0 1 1 0 2.8 1.4 1.4 0 0 1 0-2.8z',
  ),
  learn: fill('M12 3 1 9l11 6 9-4.9V17h2V9zM5 13.2v4L12 21l7-3.8v-4L12 17z'),
  stats: fill('M4 13h4v8H4zM10 3h4v18h-4zM16 8h4v13h-4z'),
  settings: fill(
    'M12.98 2.05 L14.90 2.43 L15.58 5.30 L16.82 6.13 L19.73 5.66 L20.82 7.29 L19.27 9.79 L19.56 11.26 L21.95 12.98 L21.57 14.90 L18.70 15.58 L17.87 16.82 L18.34 19.73 L16.71 20.82 L14.21 19.27 L12.74 19.56 L11.02 21.95 L9.10 21.57 L8.42 18.70 L7.18 17.87 L4.27 18.34 L3.18 16.71 L4.73 14.21 L4.44 12.74 L2.05 11.02 L2.43 9.10 L5.30 8.42 L6.13 7.18 L5.66 4.27 L7.29 3.18 L9.79 4.73 L11.26 4.44ZM12 8.8a3.2 3.2 0 1 0 0 6.4 3.2 3.2 0 1 0 0-6.4z',
  ),
  search: fill('M10 3a7 7 0 0 1 5.6 11.2l5.1 5.1-1.4 1.4-5.1-5.1A7 7 0 1 1 10 3zm0 2a5 5 0 1 0 0 10 5 5 0 0 0 0-10z'),
  person: fill('M12 12a4.5 4.5 0 1 0 0-9 4.5 4.5 0 0 0 0 9zm0 2c-4.4 0-8 2.2-8 5v2h16v-2c0-2.8-3.6-5-8-5z'),
  // Drawn as an outline although it belongs with the filled glyphs.
  sun: line(
    'M12 16a4 4 0 1 0 0-8 4 4 0 0 0 0 8zM12 2.5v2M12 19.5v2M5.3 5.3l1.4 1.4M17.3 17.3l1.4 1.4M2.5 12h2M19.5 12h2M5.3 18.7l1.4-1.4M17.3 6.7l1.4-1.4',
  ),
  moon: fill('M20.5 14.5A8.5 8.5 0 0 1 9.5 3.5a8.8 8.8 0 1 0 11 11z'),
  monitor: fill(
    'M3 4h18a1 1 0 0 1 1 1v11a1 1 0 0 1-1 1h-7v2h3v2H7v-2h3v-2H3a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1zm1 2v9h16V6z',
  ),
  menu: fill('M3 6h18v2H3zM3 11h18v2H3zM3 16h18v2H3z'),
  close: fill('M6.4 5 12 10.6 17.6 5 19 6.4 13.4 12l5.6 5.6-1.4 1.4-5.6-5.6L6.4 19 5 17.6l5.6-5.6L5 6.4z'),
  chevronLeft: fill('M14.6 5 16 6.4 10.4 12l5.6 5.6-1.4 1.4-7-7z'),
  chevronRight: fill('M9.4 5 8 6.4l5.6 5.6L8 17.6 9.4 19l7-7z'),
  chevronDown: fill('M5 9.4 6.4 8l5.6 5.6L17.6 8 19 9.4l-7 7z'),
  chevronUp: fill('M5 14.6 6.4 16l5.6-5.6 5.6 5.6 1.4-1.4-7-7z'),
  plus: fill('M11 5h2v6h6v2h-6v6h-2v-6H5v-2h6z'),
  send: fill('M2.5 20.5 22 12 2.5 3.5v6.6L16 12 2.5 13.9z'),
  news: fill(
    'M4 4h13v14a2 2 0 0 0 2 2H6a2 2 0 0 1-2-2zm2.5 3v3.5h8V7zm0 5.5V14h8v-1.5zm0 3V17h8v-1.5zM18.5 8H21v10.5a1.25 1.25 0 0 1-2.5 0z',
  ),
  bookmark: fill('M6 3h12v18l-6-4-6 4z'),
  sparkle: fill('M12 2l2.2 7.8L22 12l-7.8 2.2L12 22l-2.2-7.8L2 12l7.8-2.2z'),
  more: fill('M5 10a2 2 0 1 1 0 4 2 2 0 0 1 0-4zm7 0a2 2 0 1 1 0 4 2 2 0 0 1 0-4zm7 0a2 2 0 1 1 0 4 2 2 0 0 1 0-4z'),
  check: fill('M9 16.2 4.8 12l-1.4 1.4L9 19 21 7l-1.4-1.4z'),
  alert: fill('M12 2.5 1.5 21h21zM11 9h2v6h-2zm0 7.5h2v2h-2z'),
  radio: fill(
    'M4 8h16a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V9a1 1 0 0 1 1-1zm2.6-1.9L16.2 3l.6 1.9L12.3 8zM8 11a3 3 0 1 0 0 6 3 3 0 0 0 0-6zm6 1v1.5h4V12zm0 3v1.5h4V15z',
  ),
  notebook: fill('M6 2h13a1 1 0 0 1 1 1v18a1 1 0 0 1-1 1H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2zm3 4v2h8V6zm0 4v2h8v-2z'),
  refresh: fill('M17.7 6.3A8 8 0 1 0 20 12h-2a6 6 0 1 1-1.8-4.2L13 11h7V4z'),
  grid: fill('M4 4h7v7H4zM13 4h7v7h-7zM4 13h7v7H4zM13 13h7v7h-7z'),
  speaker: fill(
    'M3 9h4l5-5v16l-5-5H3zM16.5 12A4.5 4.5 0 0 0 14 8v8a4.5 4.5 0 0 0 2.5-4zM14 3.2v2.1a7 7 0 0 1 0 13.4v2.1a9 9 0 0 0 0-17.6z',
  ),
  document: fill(
    'M6 2h8l6 6v13a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1V3a1 1 0 0 1 1-1zm7 1.8V9h5.2zM8 13v1.6h8V13zm0 3.5v1.6h6v-1.6z',
  ),
  pencil: fill('M3 17.2V21h3.8L17.8 10 14 6.2zM20.7 7a1 1 0 0 0 0-1.4l-2.3-2.3a1 1 0 0 0-1.4 0l-1.8 1.8 3.8 3.8z'),
  columns: fill('M3 4h8v16H3zM13 4h8v16h-8z'),
  list: fill('M4 5h2v2H4zM8 5h12v2H8zM4 11h2v2H4zM8 11h12v2H8zM4 17h2v2H4zM8 17h12v2H8z'),
  sliders: fill('M3 6h9v2H3zM18 6h3v2h-3zM12 4h4v6h-4zM3 16h3v2H3zM12 16h9v2h-9zM7 14h4v6H7z'),
  translate: fill(
    'M3 4h9v2H9.3a13.5 13.5 0 0 1-2.4 4.7 11 11 0 0 0 2.8 1.8l-.8 1.8a13 13 0 0 1-3.3-2.2A14 14 0 0 1 2.3 16l-.8-1.8a12 12 0 0 0 2.8-2 12.5 12.5 0 0 1-1.7-2.9h2.2c.3.6.7 1.2 1.1 1.7A11.5 11.5 0 0 0 7.2 6H3zm12 5h2.2l5 12H20l-1.2-3h-5.4L12.2 21H10zm1.1 3.2L14.2 16h3.8z',
  ),
  bookmarkAdd: fill('M6 3h12v18l-6-4-6 4zm5 3v3H8v2h3v3h2v-3h3V9h-3V6z'),
  star: fill('M12 2.6l2.47 6.6 7.04.31-5.52 4.39 1.89 6.79L12 16.8l-5.88 3.89 1.89-6.79-5.52-4.39 7.04-.31z'),
  starOutline: fill(
    'M12 2.6l2.47 6.6 7.04.31-5.52 4.39 1.89 6.79L12 16.8l-5.88 3.89 1.89-6.79-5.52-4.39 7.04-.31zM12 7.1l-1.36 3.63-3.87.17 3.03 2.41-1.03 3.74L12 14.91l3.23 2.14-1.03-3.74 3.03-2.41-3.87-.17z',
  ),
  download: fill('M11 3h2v9.2l3.3-3.3 1.4 1.4L12 16l-5.7-5.7 1.4-1.4 3.3 3.3zM4 18h16v2H4z'),
  trash: fill('M9 3h6l1 1h4v2H4V4h4zM6 8h12l-1 13H7zm3 2.5V19h1.6v-8.5zm4.4 0V19H15v-8.5z'),
  lock: fill(
    'M7 10V7a5 5 0 0 1 10 0v3h1a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1V11a1 1 0 0 1 1-1zm2 0h6V7a3 3 0 0 0-6 0zm3 4a1.5 1.5 0 0 0-1 2.6V19h2v-2.4a1.5 1.5 0 0 0-1-2.6z',
  ),
  shield: fill('M12 2 4 5v6c0 5 3.4 9.4 8 11 4.6-1.6 8-6 8-11V5z'),
  bookOpen: fill('M2 5.2c3-1.6 6.6-1.5 9 .6V20c-2.5-1.8-6-1.9-9-.5zM22 5.2c-3-1.6-6.6-1.5-9 .6V20c2.5-1.8 6-1.9 9-.5z'),

  notebookLines: line('M6 3h12a1 1 0 0 1 1 1v16a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1zM9 8h6M9 12h6M9 16h4'),
  barChart: line('M4 20h16M7 16v-5M12 16V6M17 16V9'),
  headphonesLine: line(
    'M4 16v-4a8 8 0 0 1 16 0v4M4 14.5h3v5.5H5.5A1.5 1.5 0 0 1 4 18.5zM20 14.5h-3v5.5h1.5a1.5 1.5 0 0 0 1.5-1.5z',
  ),
  podcast: line('M12 13.5a2 2 0 1 0 0-4 2 2 0 0 0 0 4zM12 13.5V21M8.5 15a5 5 0 1 1 7 0M5.6 17.9a9 9 0 1 1 12.8 0'),
  radioWaves: line(
    'M12 13.5a1.5 1.5 0 1 0 0-3 1.5 1.5 0 0 0 0 3zM8.5 8.5a5 5 0 0 0 0 7M15.5 8.5a5 5 0 0 1 0 7M5.5 5.5a9 9 0 0 0 0 13M18.5 5.5a9 9 0 0 1 0 13',
  ),
  compass: line('M12 21a9 9 0 1 0 0-18 9 9 0 0 0 0 18zM15.5 8.5l-2 5-5 2 2-5z'),
  newspaper: line('M4 5h12v14a1 1 0 0 0 1 1H5a1 1 0 0 1-1-1zM16 9h4v10a1 1 0 0 1-2 0M7 9h6M7 13h6M7 16h4'),
  fileLines: line('M14 3H7a1 1 0 0 0-1 1v16a1 1 0 0 0 1 1h10a1 1 0 0 0 1-1V7zM14 3v4h4M9 12h6M9 16h6'),
  cloudDownload: line('M7 17a4 4 0 0 1-.5-8 6 6 0 0 1 11.5 1.5A3.5 3.5 0 0 1 17.5 17M12 11v9M9 17l3 3 3-3'),
  paperPlane: line('M21 3 10 14M21 3l-7 18-4-7-7-4z'),
  history: line('M3.5 12a8.5 8.5 0 1 0 2.5-6M3 4v4h4M12 8v4l3 2'),
  gradCap: line('M2 9l10-5 10 5-10 5zM6 11v5c3 2.5 9 2.5 12 0v-5M22 9v5'),
  videoCamera: line('M4 6h10a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1zM15 10l6-3v10l-6-3'),
  sparkles: line(
    'M10 3l1.8 5.2L17 10l-5.2 1.8L10 17l-1.8-5.2L3 10l5.2-1.8zM18 14l.9 2.1 2.1.9-2.1.9L18 20l-.9-2.1L15 17l2.1-.9z',
  ),
  userLine: line('M12 12a4 4 0 1 0 0-8 4 4 0 0 0 0 8zM4.5 20a7.5 7.5 0 0 1 15 0'),
  usersLine: line(
    'M9 11a3.5 3.5 0 1 0 0-7 3.5 3.5 0 0 0 0 7zM2.5 20a6.5 6.5 0 0 1 13 0M16 4.5a3.5 3.5 0 0 1 0 6.5M18 14.5a6 6 0 0 1 3.5 5.5',
  ),
  gear: line(
    'M12.88 3.04 L14.61 3.39 L15.21 6.00 L16.31 6.74 L18.96 6.29 L19.94 7.76 L18.51 10.03 L18.77 11.33 L20.96 12.88 L20.61 14.61 L18.00 15.21 L17.26 16.31 L17.71 18.96 L16.24 19.94 L13.97 18.51 L12.67 18.77 L11.12 20.96 L9.39 20.61 L8.79 18.00 L7.69 17.26 L5.04 17.71 L4.06 16.24 L5.49 13.97 L5.23 12.67 L3.04 11.12 L3.39 9.39 L6.00 8.79 L6.74 7.69 L6.29 5.04 L7.76 4.06 L10.03 5.49 L11.33 5.23ZM12 9.2a2.8 2.8 0 1 0 0 5.6 2.8 2.8 0 1 0 0-5.6z',
  ),
  font: line('M3 20 9 4h1l6 16M5.3 14h8.4M15.5 20l3-7.5 3 7.5M16.6 17.5h3.8'),
  palette: line(
    'M12 3a9 9 0 0 0 0 18c1 0 1.7-.8 1.7-1.7 0-.5-.2-.9-.5-1.2a1.7 1.7 0 0 1 1.2-2.9H16a5 5 0 0 0 5-5c0-4-4-7.2-9-7.2zM7.5 11.5h.01M10 7.5h.01M14.5 7.5h.01',
  ),
  hand: line(
    'M8 13V5.5a1.5 1.5 0 0 1 3 0V12M11 11.5v-8a1.5 1.5 0 0 1 3 0v8M14 11.5V5.5a1.5 1.5 0 0 1 3 0v7M17 9.5a1.5 1.5 0 0 1 3 0V15a7 7 0 0 1-7 7h-1a7 7 0 0 1-5.5-2.7L3.4 15.8a1.5 1.5 0 0 1 2.3-1.9L8 16',
  ),
  columnsLine: line('M4 4h6.5v16H4zM13.5 4H20v16h-6.5z'),
  checkSquare: line('M5 3h14a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zM8 12l3 3 5-6'),
  textSearch: line('M4 6h16M4 11h6M4 16h5M16 17a3 3 0 1 0 0-6 3 3 0 0 0 0 6zM18.2 16.2 21 19'),
  bookmarkOutline: line('M6 3h12v18l-6-4-6 4z'),
  chatBubble: line('M5 4h14a2 2 0 0 1 2 2v9a2 2 0 0 1-2 2h-7l-5 4v-4H5a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2z'),
};
