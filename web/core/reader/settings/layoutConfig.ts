// The engine's appearance record for a book, made from its view settings.
// Fields that only the reading screen uses (behaviour, footer, learning aids,
// the ruler, the minimum font size) stay out of it.
import type { PartialLayoutConfig } from '@ovra/renderer';
import { resolveReaderTheme } from './readerThemes';
import type { ViewSettings } from './viewSettings';

/**
 * The config for `openBook` and `setConfig`. `extraCss` carries the custom
 * fonts' face rules before the reader's own content style. Empty texts are
 * given as empty, which clears them in the open book.
 */
export function buildLayoutConfig(settings: ViewSettings, fontFaceCss = ''): PartialLayoutConfig {
  const config: PartialLayoutConfig = {
    theme: resolveReaderTheme(settings),
    animated: settings.pagingAnimation,
    gapPercent: settings.gapPercent,
    marginPx: settings.marginPx,
    maxInlineSizePx: settings.maxInlineSizePx,
    maxBlockSizePx: settings.maxBlockSizePx,
    fontSizePx: settings.fontSizePx,
    fontWeight: settings.fontWeight,
    lineHeight: settings.lineHeight,
    paragraphMargin: settings.paragraphMargin,
    justify: settings.justify,
    hyphenate: settings.hyphenate,
    wordSpacingPx: settings.wordSpacingPx,
    letterSpacingPx: settings.letterSpacingPx,
    textIndentEm: settings.textIndentEm,
    writingMode: settings.writingMode,
    invertImages: settings.invertImages,
    codeHighlight: settings.codeHighlight,
    allowScript: settings.allowScript,
    overrideColor: settings.overrideColor,
    overrideFont: settings.overrideFont,
    overrideLayout: settings.overrideLayout,
    fontFamily: settings.fontFamily,
    cjkFontFamily: settings.cjkFontFamily,
    monoFontFamily: settings.monoFontFamily,
    backgroundImage: settings.backgroundImage,
    extraCss: [fontFaceCss, settings.customContentCss].filter((piece) => piece !== '').join('\n'),
  };
  // Given once, a flow or column count overrules what the book asks for, so
  // they go to the engine only after the reader has picked them.
  if (settings.flowChosen) config.flow = settings.flow;
  if (settings.maxColumnCountChosen) config.maxColumnCount = settings.maxColumnCount;
  return config;
}
