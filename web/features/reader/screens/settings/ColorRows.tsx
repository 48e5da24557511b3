// The colour tab's own rows: theme swatches, the custom theme's pickers and
// the page textures.
import { useId } from 'react';
import {
  CUSTOM_THEME_KEY,
  READER_BACKGROUNDS,
  READER_THEME_SWATCHES,
  type ReaderBackgroundKey,
  type ReaderThemeKey,
} from '../../../../core/reader/settings';
import type { MessageKey } from '../../../../i18n';
import { type PanelContext, type PanelRow, switchRow } from './panelRows';
import styles from './ReaderSettingsPanel.module.css';
import { SettingRow } from './SettingsControls';

const THEME_LABELS: Record<ReaderThemeKey, MessageKey> = {
  light: 'readerSettings.theme.light',
  gray: 'readerSettings.theme.gray',
  sepia: 'readerSettings.theme.sepia',
  grass: 'readerSettings.theme.grass',
  pink: 'readerSettings.theme.pink',
  sky: 'readerSettings.theme.sky',
  daylight: 'readerSettings.theme.daylight',
  orange: 'readerSettings.theme.orange',
  aurora: 'readerSettings.theme.aurora',
  contrast: 'readerSettings.theme.contrast',
  sunset: 'readerSettings.theme.sunset',
  dark: 'readerSettings.theme.dark',
};

const TEXTURE_LABELS: Record<ReaderBackgroundKey, MessageKey> = {
  none: 'readerSettings.texture.none',
  paper: 'readerSettings.texture.paper',
  linen: 'readerSettings.texture.linen',
  warmth: 'readerSettings.texture.warmth',
};

export function ThemeRow({ ctx }: { ctx: PanelContext }) {
  const { settings, props, text } = ctx;
  const id = useId();
  // E-ink mode has one theme of its own, so no swatch is marked as chosen.
  const selected = settings.eink ? undefined : settings.themeKey;
  return (
    <SettingRow label={text('readerSettings.theme')} labelId={id} dimmed={!settings.overrideColor} wide>
      <div className={styles.swatches} role="radiogroup" aria-labelledby={id}>
        {READER_THEME_SWATCHES.map((swatch) => (
          <button
            key={swatch.key}
            type="button"
            role="radio"
            aria-checked={selected === swatch.key}
            aria-label={text(THEME_LABELS[swatch.key])}
            title={text(THEME_LABELS[swatch.key])}
            className={styles.swatch}
            style={{ background: swatch.bg, color: swatch.fg }}
            onClick={() => props.onChange('themeKey', swatch.key)}
          >
            A
          </button>
        ))}
        <button
          type="button"
          role="radio"
          aria-checked={selected === CUSTOM_THEME_KEY}
          aria-label={text('readerSettings.theme.custom')}
          title={text('readerSettings.theme.custom')}
          className={styles.swatch}
          style={{ background: settings.customThemeBg, color: settings.customThemeFg }}
          onClick={() => props.onChange('themeKey', CUSTOM_THEME_KEY)}
        >
          +
        </button>
      </div>
    </SettingRow>
  );
}

export function CustomThemeRow({ ctx }: { ctx: PanelContext }) {
  const { settings, props, text } = ctx;
  const pick = (field: 'customThemeBg' | 'customThemeFg', value: string) => {
    props.onChange(field, value);
    props.onChange('themeKey', CUSTOM_THEME_KEY);
  };
  return (
    <SettingRow label={text('readerSettings.customTheme')} dimmed={!settings.overrideColor}>
      <div className={styles.colourPickers}>
        <label className={styles.colourPicker}>
          <input
            type="color"
            value={expandHex(settings.customThemeBg)}
            onChange={(event) => pick('customThemeBg', event.currentTarget.value)}
          />
          {text('readerSettings.background')}
        </label>
        <label className={styles.colourPicker}>
          <input
            type="color"
            value={expandHex(settings.customThemeFg)}
            onChange={(event) => pick('customThemeFg', event.currentTarget.value)}
          />
          {text('readerSettings.text')}
        </label>
      </div>
    </SettingRow>
  );
}

/** Colour inputs take six digits only. */
function expandHex(colour: string): string {
  const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(colour);
  return short ? `#${short[1]}${short[1]}${short[2]}${short[2]}${short[3]}${short[3]}` : colour;
}

export function TextureRow({ ctx }: { ctx: PanelContext }) {
  const { settings, props, text } = ctx;
  const id = useId();
  return (
    <SettingRow label={text('readerSettings.texture')} labelId={id} dimmed={!settings.overrideColor} wide>
      <div className={styles.swatches} role="radiogroup" aria-labelledby={id}>
        {READER_BACKGROUNDS.map((texture) => (
          <button
            key={texture.key}
            type="button"
            role="radio"
            aria-checked={settings.backgroundImage === texture.css}
            aria-label={text(TEXTURE_LABELS[texture.key])}
            title={text(TEXTURE_LABELS[texture.key])}
            className={`${styles.swatch} ${styles.textureSwatch}`}
            style={{
              backgroundColor: '#f4ecd8',
              backgroundImage: texture.preview === 'transparent' ? 'none' : texture.preview,
            }}
            onClick={() => props.onChange('backgroundImage', texture.css)}
          />
        ))}
      </div>
    </SettingRow>
  );
}

export const ColorRows: readonly PanelRow[] = [
  switchRow('invertImages', 'readerSettings.invertImages', { governor: 'overrideColor' }),
  switchRow('codeHighlight', 'readerSettings.codeHighlight'),
  switchRow('eink', 'readerSettings.eink'),
];
