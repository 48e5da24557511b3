// The book engine's public contract: what `openBook` and
// `createHeadlessBook` give the reader, and the records they exchange.
// Types only: implementations import the contract, never the reverse.

import type {
  InlineTranslationBridge,
  ParagraphFocusBridge,
  ReadingAidsBridge,
  TtsBridge,
  VocabBridge,
  WordWiseBridge,
} from './bridgeTypes';
import type { MediaOverlay } from './mediaOverlayTypes';

export type Flow = 'paginated' | 'scrolled';
export type WritingMode = 'auto' | 'horizontal-tb' | 'vertical-rl' | 'rtl';

export interface LayoutTheme {
  fg: string;
  bg: string;
  dark: boolean;
  link?: string;
}

export interface LayoutConfig {
  flow: Flow;
  gapPercent: number;
  marginPx: number;
  maxInlineSizePx: number;
  maxBlockSizePx: number;
  maxColumnCount: number;
  fontSizePx: number;
  fontWeight: number;
  lineHeight: number;
  paragraphMargin: number;
  justify: boolean;
  hyphenate: boolean;
  wordSpacingPx: number;
  letterSpacingPx: number;
  textIndentEm: number;
  writingMode: WritingMode;
  invertImages: boolean;
  codeHighlight: boolean;
  animated: boolean;
  /** Kept for stored settings and ignored: book scripts never run. */
  allowScript: boolean;
  theme: LayoutTheme;
  overrideColor: boolean;
  overrideFont: boolean;
  overrideLayout: boolean;
  fontFamily?: string;
  cjkFontFamily?: string;
  monoFontFamily?: string;
  backgroundImage?: string;
  extraCss?: string;
}

export type PartialLayoutConfig = Partial<Omit<LayoutConfig, 'theme'>> & {
  theme?: Partial<LayoutTheme>;
};

export interface BookMetadata {
  title: string;
  author: string;
  /** The title's own language and direction, as the package gives them. */
  titleLang?: string;
  titleDir?: 'ltr' | 'rtl' | 'auto';
  /** The first author's own language and direction, as the package gives them. */
  authorLang?: string;
  authorDir?: 'ltr' | 'rtl' | 'auto';
  titleSort?: string;
  authorSort?: string;
  language?: string;
  subtitle?: string;
  translator?: string;
  illustrator?: string;
  narrator?: string;
  publisher?: string;
  publishedDate?: string;
  subjects?: string[];
  description?: string;
  identifier?: string;
  seriesName?: string;
  seriesIndex?: number;
}

export interface TocItem {
  label: string;
  href: string;
  subitems?: TocItem[];
}

export interface Relocation {
  fraction: number;
  cfi?: string;
  tocLabel?: string;
  tocHref?: string;
  section?: { current: number; total: number };
  location?: { current: number; next: number; total: number };
}

export type AnnotationStyle = 'highlight' | 'underline' | 'squiggly' | 'strikethrough';

export interface AnnotationOverlay {
  cfi: string;
  style: AnnotationStyle;
  color: string;
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface SelectionRecord {
  cfi: string;
  text: string;
  rect?: Rect;
}

export type TapZone = 'left' | 'center' | 'right';

export interface TapRecord {
  zone: TapZone;
  x: number;
  y: number;
  onInteractive: boolean;
  text?: string;
  sentence?: string;
  rect?: Rect;
}

export interface SearchExcerpt {
  pre: string;
  match: string;
  post: string;
}

export interface SearchResultGroup {
  label: string;
  items: { cfi: string; excerpt: SearchExcerpt }[];
}

export interface SearchOptions {
  matchCase?: boolean;
  matchWholeWords?: boolean;
  scope?: 'book' | 'section';
}

export interface MangaLayout {
  dir: 'ltr' | 'rtl';
  spread: 'none' | 'both' | 'auto';
  zoom: 'fit-width' | 'fit-page';
}

/** Where to open: a CFI, an href, a section index or a fraction. */
export type BookLocation = string | number | { fraction: number };

export interface BlockSpan {
  blockIndex: number;
  start: number;
  end: number;
}

export interface PdfPageSnapshot {
  key: string;
  rect: Rect;
  width: number;
  height: number;
  spans: { text: string; x: number; y: number; w: number; h: number }[];
  images: ImageBox[];
}

export interface ImageBox {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface ComicPageBox {
  key: string;
  rect: Rect;
}

export interface BookEvents {
  relocate: Relocation;
  load: number;
  selection: SelectionRecord | null;
  tap: TapRecord;
  link: string;
  'external-link': string;
  'annotation-click': string;
}

export type BookEventName = keyof BookEvents;

/** What a NavigationError carries: the target the book failed to resolve, and why. */
export interface NavigationFailure extends Error {
  name: 'NavigationError';
  target: unknown;
  cause: unknown;
}

export interface OpenBookOptions {
  container: HTMLElement;
  file: File | Blob;
  lastLocation?: BookLocation;
  config?: PartialLayoutConfig;
  manga?: MangaLayout;
  annotations?: AnnotationOverlay[];
  onSectionLoad?: (doc: Document, index: number) => void;
  /** Where the PDF renderer's worker, character maps, fonts and layer styles are served; "/pdfjs/" of the page's origin by default. */
  pdfBaseUrl?: string;
  /** Opens http, https and mailto links; the host's opener in the app. */
  openExternal?: (href: string) => void;
  /**
   * Told of navigations that failed with no caller to reject: the saved
   * location or the book's start landmark at opening (the book then opens at
   * its text start), and links followed inside the book.
   */
  onNavigationError?: (error: NavigationFailure) => void;
}

export interface HeadlessBookOptions {
  /** As for `OpenBookOptions`. */
  pdfBaseUrl?: string;
}

export interface HeadlessBook {
  metadata: BookMetadata;
  isFixedLayout: boolean;
  sectionCount: number;
  extractSectionBlocks(index: number): Promise<string[]>;
  cfisForSection(index: number, spans: BlockSpan[]): Promise<(string | null)[]>;
  getCover(): Promise<Blob | null>;
  destroy(): void;
}

export interface BookHandle {
  metadata: BookMetadata;
  toc: TocItem[];
  isFixedLayout: boolean;
  dir: 'ltr' | 'rtl';
  next(): Promise<void>;
  prev(): Promise<void>;
  goLeft(): Promise<void>;
  goRight(): Promise<void>;
  /** Goes to a CFI, an href or a section index: false when the book has no such place; rejects with a NavigationError when it cannot be resolved. */
  goTo(target: string | number): Promise<boolean>;
  goToFraction(fraction: number): Promise<void>;
  /** Merges `partial` into the layout; resolves once the book is laid out anew where that takes a reload. */
  setConfig(partial: PartialLayoutConfig): Promise<void>;
  /**
   * The reading mode the book's package asks for: the book's rendition:flow,
   * or with `index` that section's own, else the book's. Null where it leaves
   * the choice to the reader, and for fixed layouts. The engine follows it,
   * section by section, until the caller chooses a flow (`config.flow` at
   * opening or in `setConfig`).
   */
  requestedFlow(index?: number): Flow | null;
  getCover(): Promise<Blob | null>;
  addAnnotation(annotation: AnnotationOverlay): void;
  removeAnnotation(cfi: string): void;
  clearSelection(): void;
  selectReadingWord(): SelectionRecord | null;
  stepWordCursor(dir: 1 | -1): SelectionRecord | null;
  search(query: string, options?: SearchOptions): AsyncGenerator<SearchResultGroup>;
  clearSearch(): void;
  on<E extends BookEventName>(event: E, callback: (payload: BookEvents[E]) => void): () => void;
  extractText(): AsyncGenerator<string>;
  extractSectionBlocks(index?: number): Promise<string[]>;
  sectionCount: number;
  sectionFractions: number[];
  setMangaLayout(layout: MangaLayout): Promise<void>;
  getCurrentPageImage(): Promise<Blob | null>;
  getComicPageBlobs(): Promise<Blob[]>;
  getComicPageRects(): ComicPageBox[];
  getVisibleComicPages(): Promise<(ComicPageBox & { blob: Blob })[]>;
  getVisiblePdfPages(): PdfPageSnapshot[];
  getPdfPageImage(key: string): Promise<Blob | null>;
  getPdfPageRegionImage(key: string, region: ImageBox): Promise<Blob | null>;
  getCurrentIndex(): number;
  /**
   * A section whose markup has errors shows the parser's message and a
   * "Show anyway" button, which calls this: from now on, for as long as the
   * book is open, the section is read as HTML, on screen (loaded anew when
   * shown) and in search, text and positions. False for a section that is
   * not read so (anything but an EPUB's XHTML section).
   */
  showAnyway(index: number): Promise<boolean>;
  /**
   * The relocation emitted last, or null before the first. The position the
   * book opens at is emitted before `openBook` returns, so a caller that
   * subscribes to "relocate" afterwards reads it here.
   */
  lastRelocation(): Relocation | null;
  cfisForSection(index: number, spans: BlockSpan[]): Promise<(string | null)[]>;
  /** Goes to `cfi` and flashes it, as `goTo` answers. */
  locate(cfi: string): Promise<boolean>;
  tts: TtsBridge;
  inlineTranslation: InlineTranslationBridge;
  vocab: VocabBridge;
  readingAids: ReadingAidsBridge;
  wordWise: WordWiseBridge;
  paragraphFocus: ParagraphFocusBridge;
  /** The book's recorded narration (EPUB media overlays); `available` is false for books without. */
  mediaOverlay: MediaOverlay;
  destroy(): void;
}
