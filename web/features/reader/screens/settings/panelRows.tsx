// The building blocks of the panel's tabs: each row is data (its label, when
// it shows, which override governs it) plus how it draws, so search can list
// rows of every tab by their labels.
import type { ReactNode } from 'react';
import {
  fontSizeFloor,
  MAX_FONT_SIZE_PX,
  stepViewSetting,
  VIEW_SETTINGS_RULES,
  type ViewSettingRule,
  type ViewSettings,
} from '../../../../core/reader/settings';
import type { TtsConfig } from '../../../../core/settings';
import type { MessageKey, MessageParams } from '../../../../i18n';
import type { ReaderSettingsPanelProps } from './panelProps';
import { ButtonRowControl, SelectControl, StepperControl, SwitchControl } from './SettingsControls';
import styles from './ReaderSettingsPanel.module.css';

export interface PanelContext {
  props: ReaderSettingsPanelProps;
  settings: ViewSettings;
  text: (key: MessageKey, params?: MessageParams) => string;
  /** The read-aloud preferences, which live in the settings record. */
  tts: TtsConfig;
  setTts(next: TtsConfig): void;
}

export interface PanelRow {
  id: string;
  /** What the row is found by in search; headings have none. */
  labelKey?: MessageKey;
  visible?: (ctx: PanelContext) => boolean;
  render: (ctx: PanelContext) => ReactNode;
}

type KeysOf<T> = { [K in keyof ViewSettings]: ViewSettings[K] extends T ? K : never }[keyof ViewSettings];
export type BooleanKey = KeysOf<boolean>;
export type NumberKey = KeysOf<number>;

/** The override switch that governs a field: while it is off the field is dimmed and inert. */
export type Governor = 'overrideFont' | 'overrideLayout' | 'overrideColor';

const dimmedBy = (ctx: PanelContext, governor?: Governor, extra?: boolean) =>
  (governor !== undefined && !ctx.settings[governor]) || extra === true;

export function heading(id: string, labelKey: MessageKey, visible?: PanelRow['visible']): PanelRow {
  return { id, visible, render: (ctx) => <h3 className={styles.section}>{ctx.text(labelKey)}</h3> };
}

export function switchRow(
  key: BooleanKey,
  labelKey: MessageKey,
  options: { governor?: Governor; visible?: PanelRow['visible']; dimmedWhen?: (s: ViewSettings) => boolean } = {},
): PanelRow {
  return {
    id: key,
    labelKey,
    visible: options.visible,
    render: (ctx) => (
      <SwitchControl
        label={ctx.text(labelKey)}
        checked={ctx.settings[key]}
        dimmed={dimmedBy(ctx, options.governor, options.dimmedWhen?.(ctx.settings))}
        onChange={(value) => ctx.props.onChange(key, value)}
      />
    ),
  };
}

function rangeOf(key: NumberKey, settings: ViewSettings): { min: number; max: number } {
  const rule = VIEW_SETTINGS_RULES[key] as ViewSettingRule;
  if (rule.kind !== 'number') return { min: -Infinity, max: Infinity };
  if (key === 'fontSizePx') return { min: fontSizeFloor(settings.minFontSizePx), max: MAX_FONT_SIZE_PX };
  return { min: rule.min, max: rule.max };
}

export function stepperRow(
  key: NumberKey,
  labelKey: MessageKey,
  options: {
    governor?: Governor;
    visible?: PanelRow['visible'];
    show?: (value: number, ctx: PanelContext) => string;
  } = {},
): PanelRow {
  return {
    id: key,
    labelKey,
    visible: options.visible,
    render: (ctx) => {
      const value = ctx.settings[key];
      const { min, max } = rangeOf(key, ctx.settings);
      return (
        <StepperControl
          label={ctx.text(labelKey)}
          value={value}
          shown={options.show ? options.show(value, ctx) : String(value)}
          canDecrease={value > min}
          canIncrease={value < max}
          dimmed={dimmedBy(ctx, options.governor)}
          onStep={(direction) => {
            const next = stepViewSetting(ctx.settings, key, direction);
            if (next !== undefined) ctx.props.onChange(key, next);
          }}
        />
      );
    },
  };
}

export const px = (value: number, ctx: PanelContext) => ctx.text('readerSettings.px', { n: value });

export function choiceRow<K extends keyof ViewSettings>(
  key: K,
  labelKey: MessageKey,
  choices: readonly (readonly [ViewSettings[K] & (string | number), MessageKey | string])[],
  options: { governor?: Governor; visible?: PanelRow['visible']; dimmedWhen?: (s: ViewSettings) => boolean } = {},
): PanelRow {
  return {
    id: key,
    labelKey,
    visible: options.visible,
    render: (ctx) => (
      <ButtonRowControl
        label={ctx.text(labelKey)}
        value={ctx.settings[key] as ViewSettings[K] & (string | number)}
        options={choices.map(([value, label]) => ({
          value,
          // Plain figures (1, 2, "1.4") are shown as they are.
          label: /^[\d.]+$/.test(label) ? label : ctx.text(label as MessageKey),
        }))}
        dimmed={dimmedBy(ctx, options.governor, options.dimmedWhen?.(ctx.settings))}
        onChange={(value) => ctx.props.onChange(key, value)}
      />
    ),
  };
}

export function fontRow(key: 'fontFamily' | 'cjkFontFamily' | 'monoFontFamily', labelKey: MessageKey): PanelRow {
  return {
    id: key,
    labelKey,
    render: (ctx) => (
      <SelectControl
        label={ctx.text(labelKey)}
        value={ctx.settings[key]}
        options={ctx.props.fontMenu}
        dimmed={dimmedBy(ctx, 'overrideFont')}
        onChange={(value) => ctx.props.onChange(key, value)}
      />
    ),
  };
}
