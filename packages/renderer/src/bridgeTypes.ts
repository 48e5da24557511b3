// The page bridges' contract: what the reader calls on an open book to read
// aloud, translate, colour words and annotate text, and the records it hands
// them. Types only; the bridges in `bridges/` implement them.

/** Per-section callbacks of the bridges that paint on section text. */
export interface SectionCallbacks {
  onSection?(index: number, runs: { runIndex: number; text: string }[]): void;
  onReset?(index: number): void;
  onCurrentSection?(index: number | null): void;
}

export type TtsStyle = 'highlight' | 'underline' | 'squiggly' | 'strikethrough' | 'outline';

/** Read aloud: SSML of the displayed section, sentence by sentence, and the highlight of what is spoken. */
export interface TtsBridge {
  init(style?: TtsStyle, color?: string): Promise<void>;
  start(): string | undefined;
  next(): string | undefined;
  prev(): string | undefined;
  fromCurrent(): string | undefined;
  setMark(name: string): void;
  setWord(start: number, end: number): void;
  setHighlight(style: TtsStyle, color: string): void;
  removeHighlight(): void;
  scrollToCurrent(): void;
  currentIndex(): number;
  readonly sectionCount: number;
  goToSection(index: number): Promise<void>;
  readonly bookLang: string;
}

export interface TranslationItem {
  docIndex: number;
  blockIndex: number;
  text: string;
  segments?: { text: string; isProperNoun?: boolean; original?: string }[];
}

export type VisibilityCallback = (report: { docIndex: number; visible: number[]; total: number }) => void;

/** Translations injected under (or instead of) the leaf blocks of a section. */
export interface InlineTranslationBridge {
  observe(onVisible: VisibilityCallback, onReset: (index: number) => void): void;
  blockText(docIndex: number, blockIndex: number): string | null;
  inject(items: readonly TranslationItem[]): void;
  setBilingual(flag: boolean): void;
  setTargetLang(lang: string): void;
  teardown(): void;
}

export interface VocabSpan {
  runIndex: number;
  start: number;
  end: number;
  state: string;
}

/** Word states painted over section text. */
export interface VocabBridge {
  observe(callbacks: SectionCallbacks): void;
  paint(index: number, spans: readonly VocabSpan[]): void;
  teardown(): void;
}

export type ToneColorMode = 'off' | 'ruby' | 'base';

export interface ReadingAidRun {
  runIndex: number;
  chars: { start: number; end: number; reading: string; tone?: number }[];
}

/** Readings (pinyin, furigana, romaja, stress) as ruby over the text. */
export interface ReadingAidsBridge {
  observe(callbacks: SectionCallbacks): void;
  paint(index: number, runs: readonly ReadingAidRun[]): void;
  setToneColor(mode: ToneColorMode): void;
  teardown(): void;
}

export interface GlossRun {
  runIndex: number;
  words: { start: number; end: number; gloss: string; base: string }[];
}

/** Short glosses above hard words. */
export interface WordWiseBridge {
  observe(callbacks: SectionCallbacks): void;
  paint(index: number, runs: readonly GlossRun[]): void;
  teardown(): void;
}

/** One paragraph in focus, the rest dimmed. */
export interface ParagraphFocusBridge {
  isEnabled(): boolean;
  enable(dim?: number): void;
  setDim(dim: number): void;
  /** Resolves once the scroll or page turn the step causes is over. */
  next(): Promise<void>;
  prev(): Promise<void>;
  disable(): void;
}
