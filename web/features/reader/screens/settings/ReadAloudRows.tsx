// The read-aloud tab: the preferences read-aloud uses, edited in place.
import {
  resolveTtsConfig,
  TTS_BACKENDS,
  TTS_HIGHLIGHT_STYLES,
  TTS_MEDIA_METADATA_LEVELS,
  TTS_PITCH_RANGE,
  TTS_RATE_RANGE,
  type TtsBackend,
  type TtsConfig,
  type TtsHighlightStyle,
  type TtsMediaMetadata,
} from '../../../../core/settings';
import type { MessageKey } from '../../../../i18n';
import type { PanelContext, PanelRow } from './panelRows';
import styles from './ReaderSettingsPanel.module.css';
import { ButtonRowControl, SelectControl, SettingRow, StepperControl } from './SettingsControls';

const STYLE_LABELS: Record<TtsHighlightStyle, MessageKey> = {
  highlight: 'readerSettings.style.highlight',
  underline: 'readerSettings.style.underline',
  squiggly: 'readerSettings.style.squiggly',
  strikethrough: 'readerSettings.style.strikethrough',
  outline: 'readerSettings.style.outline',
};
const ENGINE_LABELS: Record<TtsBackend, MessageKey> = {
  webspeech: 'readerSettings.engine.webspeech',
  edge: 'readerSettings.engine.edge',
  native: 'readerSettings.engine.native',
};
const FREQUENCY_LABELS: Record<TtsMediaMetadata, MessageKey> = {
  sentence: 'readerSettings.everySentence',
  paragraph: 'readerSettings.everyParagraph',
  chapter: 'readerSettings.everyChapter',
};
export const HIGHLIGHT_SWATCHES = ['#ffd54a', '#4dd0e1', '#f06292', '#81c784', '#ffb74d'] as const;

/** Every change goes through the record's own rules, so a rate stays inside its engine's range. */
const update = (ctx: PanelContext, patch: Partial<TtsConfig>) => ctx.setTts(resolveTtsConfig({ ...ctx.tts, ...patch }));
const round1 = (value: number) => Math.round(value * 10) / 10;

function rateStepper(field: 'rate' | 'pitch', labelKey: MessageKey): PanelRow {
  return {
    id: `tts.${field}`,
    labelKey,
    render: (ctx) => {
      const [min, max] = (field === 'rate' ? TTS_RATE_RANGE : TTS_PITCH_RANGE)[ctx.tts.backend];
      const value = ctx.tts[field];
      return (
        <StepperControl
          label={ctx.text(labelKey)}
          value={value}
          shown={field === 'rate' ? ctx.text('readerSettings.times', { n: value.toFixed(1) }) : value.toFixed(1)}
          canDecrease={value > min}
          canIncrease={value < max}
          onStep={(direction) =>
            update(ctx, { [field]: Math.min(max, Math.max(min, round1(value + direction * 0.1))) })
          }
        />
      );
    },
  };
}

export const READ_ALOUD_ROWS: readonly PanelRow[] = [
  {
    id: 'tts.style',
    labelKey: 'readerSettings.highlightStyle',
    render: (ctx) => (
      <SelectControl
        label={ctx.text('readerSettings.highlightStyle')}
        value={ctx.tts.highlight.style}
        options={TTS_HIGHLIGHT_STYLES.map((style) => ({ value: style, label: ctx.text(STYLE_LABELS[style]) }))}
        onChange={(style) => update(ctx, { highlight: { ...ctx.tts.highlight, style: style as TtsHighlightStyle } })}
      />
    ),
  },
  {
    id: 'tts.color',
    labelKey: 'readerSettings.highlightColor',
    render: (ctx) => (
      <SettingRow label={ctx.text('readerSettings.highlightColor')} wide>
        <div className={styles.swatches}>
          {HIGHLIGHT_SWATCHES.map((colour) => (
            <button
              key={colour}
              type="button"
              aria-label={colour}
              aria-pressed={ctx.tts.highlight.color === colour}
              className={styles.smallSwatch}
              style={{ background: colour }}
              onClick={() => update(ctx, { highlight: { ...ctx.tts.highlight, color: colour } })}
            />
          ))}
          <label className={styles.colourPicker}>
            <input
              type="color"
              aria-label={ctx.text('readerSettings.customColor')}
              value={/^#[0-9a-f]{6}$/i.test(ctx.tts.highlight.color) ? ctx.tts.highlight.color : '#ffd54a'}
              onChange={(event) =>
                update(ctx, { highlight: { ...ctx.tts.highlight, color: event.currentTarget.value } })
              }
            />
          </label>
        </div>
      </SettingRow>
    ),
  },
  rateStepper('rate', 'readerSettings.speed'),
  rateStepper('pitch', 'readerSettings.pitch'),
  {
    id: 'tts.engine',
    labelKey: 'readerSettings.engine',
    render: (ctx) => (
      <SelectControl
        label={ctx.text('readerSettings.engine')}
        value={ctx.tts.backend}
        options={TTS_BACKENDS.map((backend) => ({ value: backend, label: ctx.text(ENGINE_LABELS[backend]) }))}
        onChange={(backend) => update(ctx, { backend: backend as TtsBackend })}
      />
    ),
  },
  {
    id: 'tts.frequency',
    labelKey: 'readerSettings.updateFrequency',
    render: (ctx) => (
      <ButtonRowControl
        label={ctx.text('readerSettings.updateFrequency')}
        value={ctx.tts.mediaMetadata}
        options={TTS_MEDIA_METADATA_LEVELS.map((level) => ({ value: level, label: ctx.text(FREQUENCY_LABELS[level]) }))}
        onChange={(level) => update(ctx, { mediaMetadata: level })}
      />
    ),
  },
];
