// The view settings of a book: how its text looks and is laid out, how the
// reading screen behaves around it, and which learning aids it shows.

export type WritingModeChoice = 'auto' | 'horizontal-tb' | 'vertical-rl' | 'rtl';
export type FlowChoice = 'paginated' | 'scrolled';
export type ReadingRulerColor = 'transparent' | 'yellow' | 'green' | 'blue' | 'rose';

export interface ViewSettings {
  themeKey: string;
  customThemeBg: string;
  customThemeFg: string;
  eink: boolean;
  fontSizePx: number;
  minFontSizePx: number;
  fontWeight: number;
  fontFamily: string;
  cjkFontFamily: string;
  monoFontFamily: string;
  lineHeight: number;
  paragraphMargin: number;
  justify: boolean;
  hyphenate: boolean;
  wordSpacingPx: number;
  letterSpacingPx: number;
  textIndentEm: number;
  writingMode: WritingModeChoice;
  flow: FlowChoice;
  /**
   * Whether the reader picked the flow, or it is only the default. Until
   * then the book's own flow applies: a default is no choice.
   */
  flowChosen: boolean;
  maxColumnCount: number;
  /** The same for the column count, over a book's wish for single pages. */
  maxColumnCountChosen: boolean;
  marginPx: number;
  gapPercent: number;
  maxInlineSizePx: number;
  maxBlockSizePx: number;
  overrideFont: boolean;
  overrideColor: boolean;
  overrideLayout: boolean;
  backgroundImage: string;
  invertImages: boolean;
  codeHighlight: boolean;
  pagingAnimation: boolean;
  allowScript: boolean;
  showPaginationButtons: boolean;
  keepScreenAwake: boolean;
  tapToTurn: boolean;
  swapTapArea: boolean;
  showFooter: boolean;
  footerProgress: boolean;
  footerProgressStyle: 'percent' | 'page';
  footerRemainingPages: boolean;
  footerRemainingTime: boolean;
  footerClock: boolean;
  footerBattery: boolean;
  footerBatteryPercent: boolean;
  readingAids: boolean;
  readingAidsMode: 'all' | 'unknown';
  readingAidsToneColor: 'off' | 'ruby' | 'base';
  wordWiseLevel: number;
  immersion: boolean;
  immersionThreshold: number;
  i1Target: number;
  paragraphFocus: boolean;
  paragraphFocusDim: number;
  readingRulerEnabled: boolean;
  readingRulerLines: number;
  readingRulerPosition: number;
  readingRulerOpacity: number;
  readingRulerColor: ReadingRulerColor;
  customContentCss: string;
  customUiCss: string;
}

export const DEFAULT_VIEW_SETTINGS: Readonly<ViewSettings> = {
  themeKey: 'light',
  customThemeBg: '#fafafa',
  customThemeFg: '#1a1a1a',
  eink: false,
  fontSizePx: 16,
  minFontSizePx: 8,
  fontWeight: 400,
  fontFamily: '',
  cjkFontFamily: '',
  monoFontFamily: '',
  lineHeight: 1.4,
  paragraphMargin: 0.6,
  justify: false,
  hyphenate: true,
  wordSpacingPx: 0,
  letterSpacingPx: 0,
  textIndentEm: 0,
  writingMode: 'auto',
  flow: 'paginated',
  flowChosen: false,
  maxColumnCount: 2,
  maxColumnCountChosen: false,
  marginPx: 44,
  gapPercent: 5,
  maxInlineSizePx: 720,
  maxBlockSizePx: 1440,
  overrideFont: true,
  overrideColor: true,
  overrideLayout: true,
  backgroundImage: '',
  invertImages: false,
  codeHighlight: false,
  pagingAnimation: false,
  allowScript: true,
  showPaginationButtons: false,
  keepScreenAwake: false,
  tapToTurn: true,
  swapTapArea: false,
  showFooter: true,
  footerProgress: true,
  footerProgressStyle: 'percent',
  footerRemainingPages: false,
  footerRemainingTime: false,
  footerClock: false,
  footerBattery: false,
  footerBatteryPercent: false,
  readingAids: false,
  readingAidsMode: 'all',
  readingAidsToneColor: 'ruby',
  wordWiseLevel: 0,
  immersion: false,
  immersionThreshold: 3000,
  i1Target: 1,
  paragraphFocus: false,
  paragraphFocusDim: 0.25,
  readingRulerEnabled: false,
  readingRulerLines: 2,
  readingRulerPosition: 50,
  readingRulerOpacity: 0.4,
  readingRulerColor: 'yellow',
  customContentCss: '',
  customUiCss: '',
};

/** The largest font size the size control offers. */
export const MAX_FONT_SIZE_PX = 72;
/** The smallest size the size control offers when no higher minimum is set. */
export const MIN_FONT_SIZE_PX = 8;
