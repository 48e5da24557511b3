// Names of everything the engine and its bridges inject into section
// documents. Each is declared once here.

export const LOCATE_OVERLAY_KEY = 'ovra-locate-highlight';
export const LOCATE_COLOR = '#ffd54a';
export const LOCATE_FLASH_MS = 1600;

export const TTS_OVERLAY_KEY = 'ovra-tts-highlight';
export const TTS_DEFAULT_COLOR = '#ffd54a';

/** The active fragment of recorded narration, when the book names no class of its own. */
export const MEDIA_OVERLAY_ACTIVE_CLASS = 'ovra-mo-active';
export const MEDIA_OVERLAY_STYLE_ID = 'ovra-mo-style';
export const MEDIA_OVERLAY_COLOR = 'rgba(255, 213, 74, 0.55)';

export const TRANSLATION_ATTR = 'data-ovra-tx';
export const TRANSLATION_REPLACE_CLASS = 'ovra-tx-replace';
export const TRANSLATION_STYLE_ID = 'ovra-tx-style';
export const PROPER_NOUN_CLASS = 'ovra-pn';

export const VOCAB_STYLE_ID = 'ovra-vocab-style';
export const VOCAB_HIGHLIGHT_PREFIX = 'ovra-vocab-';

export const READING_AIDS_STYLE_ID = 'ovra-reading-aids-style';
export const READING_AID_RUBY_ATTR = 'data-ovra-ruby';
export const READING_AID_RT_ATTR = 'data-ovra-rt';
export const TONE_CLASS_PREFIX = 'ovra-tone-';
export const TONE_PROPERTY = '--ovra-tone';
export const TONE_BASE_CLASS = 'ovra-ra-tone-base';
export const TONE_OFF_CLASS = 'ovra-ra-tone-off';

export const WORD_WISE_STYLE_ID = 'ovra-word-wise-style';
export const WORD_WISE_RUBY_ATTR = 'data-ovra-ww';
export const WORD_WISE_RT_ATTR = 'data-ovra-ww-rt';

export const PARAGRAPH_FOCUS_STYLE_ID = 'ovra-pf-style';
export const PARAGRAPH_FOCUS_ON_CLASS = 'ovra-pf-on';
export const PARAGRAPH_FOCUS_ATTR = 'data-ovra-pf-focus';

export const PDF_IMAGES_ATTR = 'data-ovra-images';

/** On the body of the page an SVG section is shown in, which holds the drawing as its only element. */
export const SVG_PAGE_ATTR = 'data-ovra-svg-page';
/** On the button of the page shown for a section with markup errors. */
export const SHOW_ANYWAY_ATTR = 'data-ovra-show-anyway';

/** Elements whose text is never read, segmented or painted. */
export const CODE_LIKE_SELECTOR = 'code, pre, kbd, samp, var, tt, math, script, style, svg, textarea';
export const TRANSLATION_SELECTOR = `[${TRANSLATION_ATTR}]`;

/** Book markup never carries these: attributes with this prefix, and ids or classes with the next, are ours. */
export const MARKER_ATTRIBUTE_PREFIX = 'data-ovra-';
export const MARKER_NAME_PREFIX = 'ovra-';
