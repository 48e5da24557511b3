// The rule every view setting is read by. Stored records come from older
// versions, other devices and hand edits, so each field is checked against
// its rule and falls back to its default; unknown fields are dropped.
import { isHexColour } from './colours';
import { CUSTOM_THEME_KEY, READER_BACKGROUNDS, READER_THEME_KEYS } from './readerThemes';
import { DEFAULT_VIEW_SETTINGS, MAX_FONT_SIZE_PX, MIN_FONT_SIZE_PX, type ViewSettings } from './viewSettings';

export interface NumberRule {
  kind: 'number';
  min: number;
  max: number;
  step: number;
}
export interface ChoiceRule<T> {
  kind: 'choice';
  values: readonly T[];
}
/** A hex colour. */
export interface ColourRule {
  kind: 'colour';
}
/** A font family list as a style sheet takes it. */
export interface FontFamilyRule {
  kind: 'fontFamily';
}
/** One of the known page textures. */
export interface TextureRule {
  kind: 'texture';
}
/** Style text the reader wrote. */
export interface CssRule {
  kind: 'css';
}
export interface BooleanRule {
  kind: 'boolean';
}

type RuleFor<T> = [T] extends [boolean]
  ? BooleanRule
  : [T] extends [number]
    ? NumberRule | ChoiceRule<number>
    : ChoiceRule<T> | (string extends T ? ColourRule | FontFamilyRule | TextureRule | CssRule : never);

export type ViewSettingRule =
  BooleanRule | NumberRule | ChoiceRule<string | number> | ColourRule | FontFamilyRule | TextureRule | CssRule;

const bool: BooleanRule = { kind: 'boolean' };
const range = (min: number, max: number, step: number): NumberRule => ({ kind: 'number', min, max, step });
const choice = <T>(...values: T[]): ChoiceRule<T> => ({ kind: 'choice', values });

// A mapped type: a field without a rule does not compile.
export const VIEW_SETTINGS_RULES: { [K in keyof ViewSettings]: RuleFor<ViewSettings[K]> } = {
  themeKey: choice<string>(...READER_THEME_KEYS, CUSTOM_THEME_KEY),
  customThemeBg: { kind: 'colour' },
  customThemeFg: { kind: 'colour' },
  eink: bool,
  // The lower bound rises with `minFontSizePx`; see `resolveViewSettings`.
  fontSizePx: range(MIN_FONT_SIZE_PX, MAX_FONT_SIZE_PX, 1),
  minFontSizePx: range(1, 32, 1),
  fontWeight: range(100, 900, 100),
  fontFamily: { kind: 'fontFamily' },
  cjkFontFamily: { kind: 'fontFamily' },
  monoFontFamily: { kind: 'fontFamily' },
  lineHeight: choice(1.2, 1.4, 1.6, 1.8, 2),
  paragraphMargin: range(0, 2, 0.2),
  justify: bool,
  hyphenate: bool,
  wordSpacingPx: range(-4, 8, 0.5),
  letterSpacingPx: range(-2, 4, 0.5),
  textIndentEm: range(0, 4, 0.5),
  writingMode: choice('auto', 'horizontal-tb', 'vertical-rl', 'rtl'),
  flow: choice('paginated', 'scrolled'),
  flowChosen: bool,
  maxColumnCount: choice(1, 2),
  maxColumnCountChosen: bool,
  marginPx: range(0, 120, 4),
  gapPercent: range(0, 30, 1),
  maxInlineSizePx: range(400, 1600, 20),
  maxBlockSizePx: range(400, 2400, 20),
  overrideFont: bool,
  overrideColor: bool,
  overrideLayout: bool,
  backgroundImage: { kind: 'texture' },
  invertImages: bool,
  codeHighlight: bool,
  pagingAnimation: bool,
  allowScript: bool,
  showPaginationButtons: bool,
  keepScreenAwake: bool,
  tapToTurn: bool,
  swapTapArea: bool,
  showFooter: bool,
  footerProgress: bool,
  footerProgressStyle: choice('percent', 'page'),
  footerRemainingPages: bool,
  footerRemainingTime: bool,
  footerClock: bool,
  footerBattery: bool,
  footerBatteryPercent: bool,
  readingAids: bool,
  readingAidsMode: choice('all', 'unknown'),
  readingAidsToneColor: choice('off', 'ruby', 'base'),
  wordWiseLevel: range(0, 5, 1),
  immersion: bool,
  immersionThreshold: choice(1500, 3000, 6000),
  i1Target: range(1, 5, 1),
  paragraphFocus: bool,
  paragraphFocusDim: range(0.05, 0.6, 0.05),
  readingRulerEnabled: bool,
  readingRulerLines: range(1, 6, 1),
  readingRulerPosition: range(0, 100, 0.1),
  readingRulerOpacity: range(0.1, 0.9, 0.1),
  readingRulerColor: choice('transparent', 'yellow', 'green', 'blue', 'rose'),
  customContentCss: { kind: 'css' },
  customUiCss: { kind: 'css' },
};

export const VIEW_SETTING_KEYS = Object.keys(VIEW_SETTINGS_RULES) as (keyof ViewSettings)[];

/** Custom style text beyond this is refused: nobody types that much by hand. */
export const MAX_CUSTOM_CSS_CHARS = 64 * 1024;
const MAX_FONT_FAMILY_CHARS = 300;

// A family list: quoted names without quotes, escapes or markup inside them,
// or bare names of letters, digits, spaces, dots, hyphens and underscores.
const FAMILY = String.raw`(?:"[^"\\;{}<>\p{Cc}]+"|'[^'\\;{}<>\p{Cc}]+'|[\p{L}\p{N}_.\- ]+)`;
const FAMILY_LIST = new RegExp(String.raw`^\s*${FAMILY}(?:\s*,\s*${FAMILY})*\s*$`, 'u');

export function isFontFamilyList(value: string): boolean {
  return value.length <= MAX_FONT_FAMILY_CHARS && FAMILY_LIST.test(value);
}

const TEXTURES = new Set(READER_BACKGROUNDS.map((texture) => texture.css));

/** Rounds to the rule's step (counted from its minimum) and keeps it in range. */
export function snapToRule(rule: NumberRule, value: number, min = rule.min): number {
  const stepped = rule.min + Math.round((value - rule.min) / rule.step) * rule.step;
  const rounded = Math.round(stepped * 1000) / 1000;
  return Math.min(rule.max, Math.max(min, rounded));
}

function resolveField(rule: ViewSettingRule, value: unknown, fallback: unknown): unknown {
  switch (rule.kind) {
    case 'boolean':
      return typeof value === 'boolean' ? value : fallback;
    case 'number':
      return typeof value === 'number' && Number.isFinite(value) ? snapToRule(rule, value) : fallback;
    case 'choice':
      return (rule.values as readonly unknown[]).includes(value) ? value : fallback;
    case 'colour':
      return isHexColour(value) ? value.toLowerCase() : fallback;
    case 'fontFamily':
      return typeof value === 'string' && (value === '' || isFontFamilyList(value)) ? value.trim() : fallback;
    case 'texture':
      return typeof value === 'string' && TEXTURES.has(value) ? value : fallback;
    case 'css':
      return typeof value === 'string' && value.length <= MAX_CUSTOM_CSS_CHARS ? value : fallback;
  }
}

const isRecord = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);

/** The lowest font size allowed with this minimum. */
export function fontSizeFloor(minFontSizePx: number): number {
  return Math.max(MIN_FONT_SIZE_PX, minFontSizePx);
}

/**
 * Reads a stored or received record field by field over the defaults (or
 * over `base`); what is missing or invalid keeps the default.
 */
export function resolveViewSettings(raw: unknown, base: Readonly<ViewSettings> = DEFAULT_VIEW_SETTINGS): ViewSettings {
  const source = isRecord(raw) ? raw : {};
  const out = {} as Record<keyof ViewSettings, unknown>;
  for (const key of VIEW_SETTING_KEYS) {
    out[key] = Object.hasOwn(source, key)
      ? resolveField(VIEW_SETTINGS_RULES[key] as ViewSettingRule, source[key], base[key])
      : base[key];
  }
  const settings = out as unknown as ViewSettings;
  settings.fontSizePx = Math.max(settings.fontSizePx, fontSizeFloor(settings.minFontSizePx));
  return settings;
}

/**
 * One change made by the reader. Picking a flow or a column count records
 * that it was picked; raising the minimum font size above the size raises
 * the size with it.
 */
export function changeViewSetting<K extends keyof ViewSettings>(
  settings: Readonly<ViewSettings>,
  key: K,
  value: ViewSettings[K],
): ViewSettings {
  const patch: Record<string, unknown> = { [key]: value };
  if (key === 'flow') patch.flowChosen = true;
  if (key === 'maxColumnCount') patch.maxColumnCountChosen = true;
  return resolveViewSettings({ ...settings, ...patch });
}

/** The value a stepper moves to from `current`, one step up or down. */
export function stepViewSetting(
  settings: Readonly<ViewSettings>,
  key: keyof ViewSettings,
  direction: 1 | -1,
): number | undefined {
  const rule = VIEW_SETTINGS_RULES[key] as ViewSettingRule;
  const current = settings[key];
  if (rule.kind !== 'number' || typeof current !== 'number') return undefined;
  const min = key === 'fontSizePx' ? fontSizeFloor(settings.minFontSizePx) : rule.min;
  return snapToRule(rule, current + direction * rule.step, min);
}
