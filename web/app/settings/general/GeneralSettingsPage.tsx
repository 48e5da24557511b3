import { useSyncedSetting } from '../../../features/settings';
import { Icon, SettingsField, SettingsGroup, SettingsLink, SettingsSwitch, settingsStyles, useText } from '../../../ui';
import { AppShell, useTheme, type ThemeMode } from '../../../features/frame';
import { useModuleSettings } from '../../../features/modules';
import { resolveWorkspaceProfile } from '../../../core/modules/modules';
import { PROFILE_LABEL_KEYS } from '../../../core/modules/moduleLabels';
import type { IconName } from '../../../core/navigation/iconNames';
import { ROUTES } from '../../../core/routes/routes';
import { LOCALES, LOCALE_LABELS, useI18n, type MessageKey } from '../../../i18n';

const THEME_CHOICES: readonly { mode: ThemeMode; icon: IconName; labelKey: MessageKey }[] = [
  { mode: 'light', icon: 'sun', labelKey: 'theme.light' },
  { mode: 'dark', icon: 'moon', labelKey: 'theme.dark' },
  { mode: 'system', icon: 'monitor', labelKey: 'theme.system' },
];

export function GeneralSettingsPage() {
  const text = useText();
  const { locale, setLocale } = useI18n();
  const { mode, setMode } = useTheme();
  const { settings } = useModuleSettings();
  const [autoMatch, setAutoMatch] = useSyncedSetting('autoMatchMetadata');
  const [examples, setExamples] = useSyncedSetting('examplesEnabled');

  return (
    <AppShell active="settings" title={text('settings.general')} back="/settings" width="reading">
      <SettingsGroup>
        <SettingsField label={text('settings.language')} icon="translate">
          <select
            className={settingsStyles.select}
            aria-label={text('settings.language')}
            value={locale}
            onChange={(e) => void setLocale(e.target.value)}
          >
            {LOCALES.map((code) => (
              <option key={code} value={code} lang={code}>
                {LOCALE_LABELS[code]}
              </option>
            ))}
          </select>
        </SettingsField>
        <SettingsField label={text('settings.theme')} icon="palette">
          <span className={settingsStyles.segmented} role="radiogroup" aria-label={text('settings.theme')}>
            {THEME_CHOICES.map((choice) => (
              <button
                key={choice.mode}
                type="button"
                role="radio"
                aria-checked={mode === choice.mode}
                className={settingsStyles.segment}
                data-theme-mode={choice.mode}
                onClick={() => setMode(choice.mode)}
              >
                <Icon name={choice.icon} size={16} />
                {text(choice.labelKey)}
              </button>
            ))}
          </span>
        </SettingsField>
        <SettingsLink
          to="/onboarding"
          icon="userLine"
          label={text('settings.workspace')}
          value={text(PROFILE_LABEL_KEYS[resolveWorkspaceProfile(settings.workspaceProfile)])}
        />
        <SettingsLink
          to="/settings/integrations"
          icon={ROUTES['/settings/integrations'].icon}
          label={text(ROUTES['/settings/integrations'].titleKey)}
        />
      </SettingsGroup>
      <SettingsGroup>
        <SettingsSwitch
          icon="cloudDownload"
          label={text('settings.autoMatchMetadata')}
          hint={text('settings.autoMatchMetadataHint')}
          checked={autoMatch}
          onChange={(on) => void setAutoMatch(on)}
        />
        <SettingsSwitch
          icon="textSearch"
          label={text('settings.examples')}
          checked={examples}
          onChange={(on) => void setExamples(on)}
        />
      </SettingsGroup>
      <SettingsGroup>
        <SettingsLink to="/soon" icon="sparkle" label={text('settings.about')} />
      </SettingsGroup>
    </AppShell>
  );
}
