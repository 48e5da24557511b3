// Read-aloud configuration as stored in the settings record.
import { clamp, coerceMember, coerceStringMap, isPlainObject, toFiniteNumber } from './values';

export const TTS_BACKENDS = ['webspeech', 'edge', 'native'] as const;
export type TtsBackend = (typeof TTS_BACKENDS)[number];

export const TTS_HIGHLIGHT_STYLES = ['highlight', 'underline', 'squiggly', 'strikethrough', 'outline'] as const;
export type TtsHighlightStyle = (typeof TTS_HIGHLIGHT_STYLES)[number];

export const TTS_MEDIA_METADATA_LEVELS = ['sentence', 'paragraph', 'chapter'] as const;
export type TtsMediaMetadata = (typeof TTS_MEDIA_METADATA_LEVELS)[number];

export const TTS_READ_ALOUD_TEXTS = ['both', 'source', 'translation'] as const;
export type TtsReadAloudText = (typeof TTS_READ_ALOUD_TEXTS)[number];

export const DEFAULT_TTS_HIGHLIGHT_COLOR = '#ffd54a';

/** The speaking rate each backend accepts, [min, max]. */
export const TTS_RATE_RANGE: Readonly<Record<TtsBackend, readonly [number, number]>> = {
  webspeech: [0.1, 10],
  edge: [0.5, 2],
  native: [0.1, 2],
};

export const TTS_PITCH_RANGE: Readonly<Record<TtsBackend, readonly [number, number]>> = {
  webspeech: [0, 2],
  edge: [0, 2],
  native: [0, 2],
};

export interface TtsHighlight {
  style: TtsHighlightStyle;
  color: string;
}

export interface TtsConfig {
  backend: TtsBackend;
  rate: number;
  pitch: number;
  voiceByLang: Record<string, string>;
  highlight: TtsHighlight;
  mediaMetadata: TtsMediaMetadata;
  readAloudText: TtsReadAloudText;
}

export const DEFAULT_TTS_CONFIG: TtsConfig = {
  backend: 'webspeech',
  rate: 1,
  pitch: 1,
  voiceByLang: {},
  highlight: { style: 'highlight', color: DEFAULT_TTS_HIGHLIGHT_COLOR },
  mediaMetadata: 'paragraph',
  readAloudText: 'both',
};

function clampToRange(value: unknown, range: readonly [number, number]): number {
  const number = toFiniteNumber(value);
  return number === undefined ? 1 : clamp(number, range[0], range[1]);
}

export function resolveTtsConfig(value: unknown): TtsConfig {
  if (!isPlainObject(value)) {
    return { ...DEFAULT_TTS_CONFIG, voiceByLang: {}, highlight: { ...DEFAULT_TTS_CONFIG.highlight } };
  }
  const backend = coerceMember(TTS_BACKENDS, value.backend, DEFAULT_TTS_CONFIG.backend);
  const highlight = isPlainObject(value.highlight) ? value.highlight : {};
  return {
    backend,
    rate: clampToRange(value.rate, TTS_RATE_RANGE[backend]),
    pitch: clampToRange(value.pitch, TTS_PITCH_RANGE[backend]),
    voiceByLang: coerceStringMap(value.voiceByLang, (_lang, voice): voice is string => typeof voice === 'string'),
    highlight: {
      style: coerceMember(TTS_HIGHLIGHT_STYLES, highlight.style, DEFAULT_TTS_CONFIG.highlight.style),
      color: typeof highlight.color === 'string' ? highlight.color : DEFAULT_TTS_HIGHLIGHT_COLOR,
    },
    mediaMetadata: coerceMember(TTS_MEDIA_METADATA_LEVELS, value.mediaMetadata, DEFAULT_TTS_CONFIG.mediaMetadata),
    readAloudText: coerceMember(TTS_READ_ALOUD_TEXTS, value.readAloudText, DEFAULT_TTS_CONFIG.readAloudText),
  };
}
