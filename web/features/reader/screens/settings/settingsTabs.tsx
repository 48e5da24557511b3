// The panel's tabs in order, each a list of rows.
import type { IconName } from '../../../../core/navigation/iconNames';
import type { MessageKey } from '../../../../i18n';
import { ColorRows, CustomThemeRow, TextureRow, ThemeRow } from './ColorRows';
import { CustomFontsRow } from './CustomFontsRow';
import { CssRow, PresetsRow } from './CustomRows';
import { CHINESE_CONVERT_ROW, MORE_IN_SETTINGS_ROWS, QUOTES_ROW } from './LanguageRows';
import { choiceRow, fontRow, heading, type PanelContext, type PanelRow, px, stepperRow, switchRow } from './panelRows';
import { READ_ALOUD_ROWS } from './ReadAloudRows';

export interface PanelTab {
  id: string;
  labelKey: MessageKey;
  icon: IconName;
  available?: (ctx: PanelContext) => boolean;
  rows: readonly PanelRow[];
}

const AIDS_LABEL: Record<string, MessageKey> = {
  ja: 'readerSettings.aidsFurigana',
  ko: 'readerSettings.aidsRomaja',
  ru: 'readerSettings.aidsStress',
};

const decimal = (value: number) => value.toFixed(1);
const aidsOn = (ctx: PanelContext) => ctx.props.readingAidsLang !== undefined && ctx.settings.readingAids;
const glosses = (ctx: PanelContext) => ctx.props.glossesAvailable;
const rsvp = (ctx: PanelContext) => ctx.props.speedReadingModule;

export const READER_SETTINGS_TABS: readonly PanelTab[] = [
  {
    id: 'font',
    labelKey: 'readerSettings.tab.font',
    icon: 'pencil',
    rows: [
      switchRow('overrideFont', 'readerSettings.overrideFont'),
      stepperRow('fontSizePx', 'readerSettings.fontSize', { governor: 'overrideFont', show: px }),
      stepperRow('minFontSizePx', 'readerSettings.minFontSize', { governor: 'overrideFont', show: px }),
      stepperRow('fontWeight', 'readerSettings.fontWeight', { governor: 'overrideFont' }),
      fontRow('fontFamily', 'readerSettings.font'),
      fontRow('cjkFontFamily', 'readerSettings.cjkFont'),
      fontRow('monoFontFamily', 'readerSettings.monoFont'),
      heading('customFontsHeading', 'readerSettings.customFonts'),
      { id: 'customFonts', labelKey: 'readerSettings.customFonts', render: (ctx) => <CustomFontsRow ctx={ctx} /> },
    ],
  },
  {
    id: 'layout',
    labelKey: 'readerSettings.tab.layout',
    icon: 'columns',
    rows: [
      switchRow('overrideLayout', 'readerSettings.overrideLayout'),
      choiceRow('flow', 'readerSettings.flow', [
        ['paginated', 'readerSettings.paginated'],
        ['scrolled', 'readerSettings.scrolled'],
      ]),
      choiceRow(
        'lineHeight',
        'readerSettings.lineSpacing',
        [1.2, 1.4, 1.6, 1.8, 2].map((value) => [value, decimal(value)] as const),
        { governor: 'overrideLayout' },
      ),
      stepperRow('paragraphMargin', 'readerSettings.paragraphSpacing', { governor: 'overrideLayout' }),
      switchRow('justify', 'readerSettings.justify', { governor: 'overrideLayout' }),
      switchRow('hyphenate', 'readerSettings.hyphenation', { governor: 'overrideLayout' }),
      stepperRow('wordSpacingPx', 'readerSettings.wordSpacing', { governor: 'overrideLayout', show: px }),
      stepperRow('letterSpacingPx', 'readerSettings.letterSpacing', { governor: 'overrideLayout', show: px }),
      stepperRow('textIndentEm', 'readerSettings.indent', { governor: 'overrideLayout' }),
      choiceRow(
        'writingMode',
        'readerSettings.writingMode',
        [
          ['auto', 'readerSettings.writingAuto'],
          ['horizontal-tb', 'readerSettings.writingHorizontal'],
          ['vertical-rl', 'readerSettings.writingVertical'],
          ['rtl', 'readerSettings.writingRtl'],
        ],
        { governor: 'overrideLayout' },
      ),
      heading('pageHeading', 'readerSettings.page'),
      choiceRow('maxColumnCount', 'readerSettings.columns', [
        [1, '1'],
        [2, '2'],
      ]),
      stepperRow('marginPx', 'readerSettings.margin', { show: px }),
      stepperRow('gapPercent', 'readerSettings.gap', { show: (value) => `${value}%` }),
      stepperRow('maxInlineSizePx', 'readerSettings.maxWidth', { show: px }),
      stepperRow('maxBlockSizePx', 'readerSettings.maxHeight', { show: px }),
      heading('footerHeading', 'readerSettings.headerFooter'),
      switchRow('showFooter', 'readerSettings.showFooter'),
      switchRow('footerProgress', 'readerSettings.showProgress'),
      choiceRow(
        'footerProgressStyle',
        'readerSettings.progressStyle',
        [
          ['percent', 'readerSettings.percent'],
          ['page', 'readerSettings.pageNumber'],
        ],
        { dimmedWhen: (s) => !s.footerProgress },
      ),
      switchRow('footerRemainingPages', 'readerSettings.remainingPages'),
      switchRow('footerRemainingTime', 'readerSettings.remainingTime'),
      switchRow('footerClock', 'readerSettings.clock'),
      switchRow('footerBattery', 'readerSettings.battery'),
      switchRow('footerBatteryPercent', 'readerSettings.batteryPercent', { dimmedWhen: (s) => !s.footerBattery }),
    ],
  },
  {
    id: 'color',
    labelKey: 'readerSettings.tab.color',
    icon: 'sun',
    rows: [
      switchRow('overrideColor', 'readerSettings.overrideColor'),
      { id: 'theme', labelKey: 'readerSettings.theme', render: (ctx) => <ThemeRow ctx={ctx} /> },
      { id: 'customTheme', labelKey: 'readerSettings.customTheme', render: (ctx) => <CustomThemeRow ctx={ctx} /> },
      { id: 'texture', labelKey: 'readerSettings.texture', render: (ctx) => <TextureRow ctx={ctx} /> },
      ...ColorRows,
    ],
  },
  {
    id: 'behavior',
    labelKey: 'readerSettings.tab.behavior',
    icon: 'sliders',
    rows: [
      switchRow('tapToTurn', 'readerSettings.tapToTurn'),
      switchRow('swapTapArea', 'readerSettings.swapTap', { visible: (ctx) => ctx.settings.tapToTurn }),
      switchRow('showPaginationButtons', 'readerSettings.pageButtons'),
      switchRow('pagingAnimation', 'readerSettings.animation'),
      switchRow('keepScreenAwake', 'readerSettings.keepAwake'),
      switchRow('allowScript', 'readerSettings.allowScript'),
      switchRow('readingRulerEnabled', 'readerSettings.readingRuler', { visible: rsvp }),
      stepperRow('readingRulerLines', 'readerSettings.rulerLines', {
        visible: (ctx) => rsvp(ctx) && ctx.settings.readingRulerEnabled,
      }),
      choiceRow(
        'readingRulerColor',
        'readerSettings.rulerColor',
        [
          ['transparent', 'readerSettings.ruler.transparent'],
          ['yellow', 'readerSettings.ruler.yellow'],
          ['green', 'readerSettings.ruler.green'],
          ['blue', 'readerSettings.ruler.blue'],
          ['rose', 'readerSettings.ruler.rose'],
        ],
        { visible: (ctx) => rsvp(ctx) && ctx.settings.readingRulerEnabled },
      ),
      stepperRow('readingRulerOpacity', 'readerSettings.dimAmount', {
        visible: (ctx) => rsvp(ctx) && ctx.settings.readingRulerEnabled,
      }),
      switchRow('paragraphFocus', 'readerSettings.paragraphFocus', {
        visible: (ctx) => ctx.props.paragraphFocusPossible,
      }),
      stepperRow('paragraphFocusDim', 'readerSettings.dimLevel', {
        visible: (ctx) => ctx.props.paragraphFocusPossible && ctx.settings.paragraphFocus,
      }),
    ],
  },
  {
    id: 'learning',
    labelKey: 'readerSettings.tab.learning',
    icon: 'learn',
    available: (ctx) => ctx.props.readingAidsLang !== undefined || ctx.props.glossesAvailable,
    rows: [
      {
        id: 'readingAids',
        labelKey: 'readerSettings.aidsPinyin',
        visible: (ctx) => ctx.props.readingAidsLang !== undefined,
        render: (ctx) =>
          switchRow('readingAids', AIDS_LABEL[ctx.props.readingAidsLang ?? ''] ?? 'readerSettings.aidsPinyin').render(
            ctx,
          ),
      },
      choiceRow(
        'readingAidsMode',
        'readerSettings.annotate',
        [
          ['all', 'readerSettings.annotateAll'],
          ['unknown', 'readerSettings.annotateNew'],
        ],
        { visible: aidsOn },
      ),
      choiceRow(
        'readingAidsToneColor',
        'readerSettings.toneColor',
        [
          ['off', 'readerSettings.toneOff'],
          ['ruby', 'readerSettings.tonePinyin'],
          ['base', 'readerSettings.toneHanzi'],
        ],
        { visible: (ctx) => aidsOn(ctx) && ctx.props.readingAidsLang === 'zh' },
      ),
      choiceRow(
        'wordWiseLevel',
        'readerSettings.wordWise',
        [[0, 'readerSettings.off'], ...[1, 2, 3, 4, 5].map((n) => [n, String(n)] as const)],
        { visible: glosses },
      ),
      switchRow('immersion', 'readerSettings.immersion', { visible: glosses }),
      choiceRow(
        'immersionThreshold',
        'readerSettings.l2Scope',
        [
          [1500, 'readerSettings.fewer'],
          [3000, 'readerSettings.balanced'],
          [6000, 'readerSettings.scopeMore'],
        ],
        { visible: (ctx) => glosses(ctx) && ctx.settings.immersion },
      ),
    ],
  },
  {
    id: 'language',
    labelKey: 'readerSettings.tab.language',
    icon: 'translate',
    rows: [CHINESE_CONVERT_ROW, QUOTES_ROW, ...MORE_IN_SETTINGS_ROWS],
  },
  { id: 'readAloud', labelKey: 'readerSettings.tab.readAloud', icon: 'speaker', rows: READ_ALOUD_ROWS },
  {
    id: 'custom',
    labelKey: 'readerSettings.tab.custom',
    icon: 'settings',
    rows: [
      heading('presetsHeading', 'readerSettings.presets'),
      { id: 'presets', labelKey: 'readerSettings.presets', render: (ctx) => <PresetsRow ctx={ctx} /> },
      {
        id: 'customContentCss',
        labelKey: 'readerSettings.contentCss',
        render: (ctx) => (
          <CssRow
            ctx={ctx}
            field="customContentCss"
            labelKey="readerSettings.contentCss"
            hintKey="readerSettings.contentCssHint"
          />
        ),
      },
      {
        id: 'customUiCss',
        labelKey: 'readerSettings.uiCss',
        render: (ctx) => (
          <CssRow ctx={ctx} field="customUiCss" labelKey="readerSettings.uiCss" hintKey="readerSettings.uiCssHint" />
        ),
      },
    ],
  },
];
