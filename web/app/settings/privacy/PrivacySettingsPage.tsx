import { useMemo } from 'react';
import { BUILD_SETTINGS } from '../../../core/buildSettings';
import { isDesktopHost } from '../../../core/platform';
import { getHostClient, openUrl } from '../../../features/host';
import { updateSystemSettings, useSyncedSetting } from '../../../features/settings';
import { SettingsGroup, SettingsLink, SettingsSwitch, useText } from '../../../ui';
import { usePinAttempt } from '../../../features/applock';
import { AppShell } from '../../../features/frame';

function openMail(address: string): void {
  const url = `mailto:${address}`;
  if (isDesktopHost) void openUrl(getHostClient(BUILD_SETTINGS.platform), url).catch(() => undefined);
  else window.location.href = url;
}

export function PrivacySettingsPage() {
  const text = useText();
  const [consent, setConsent] = useSyncedSetting('ratingShareConsent');
  const [passive, setPassive] = useSyncedSetting('passiveCapture');
  const [hub] = useSyncedSetting('translationHub');
  const { store } = usePinAttempt();
  const pinSet = useMemo(() => store.isPinSet(), [store]);
  const abuse = BUILD_SETTINGS.abuseEmail;

  return (
    <AppShell active="settings" title={text('settings.group.privacy')} back="/settings" width="reading">
      <SettingsGroup>
        {/* Withdrawing published ratings needs the account, which is not part of this build yet. */}
        <SettingsSwitch
          icon="star"
          label={text('settings.shareRatings')}
          hint={text('settings.shareRatingsHint')}
          checked={consent === 'granted'}
          onChange={(on) => void setConsent(on ? 'granted' : 'denied')}
        />
        <SettingsSwitch
          icon="bookmarkOutline"
          label={text('settings.passiveCapture')}
          checked={passive}
          onChange={(on) => void setPassive(on)}
        />
      </SettingsGroup>
      <SettingsGroup>
        <SettingsLink
          to="/applock"
          icon="lock"
          label={text('settings.applock')}
          value={text(pinSet ? 'applock.statusOn' : 'applock.statusOff')}
        />
        <SettingsLink to="/e2ee" icon="shield" label={text('settings.e2ee')} />
        <SettingsLink to="/settings/sync" icon="refresh" label={text('settings.syncCategories')} />
        <SettingsSwitch
          icon="translate"
          label={text('settings.translationHub')}
          checked={hub.enabled}
          onChange={(on) => void updateSystemSettings({ translationHub: { enabled: on } }).catch(() => undefined)}
        />
      </SettingsGroup>
      <SettingsGroup>
        <SettingsLink
          to={`mailto:${abuse}`}
          external
          icon="alert"
          label={text('settings.abuseContact')}
          value={abuse}
          onClick={() => openMail(abuse)}
        />
      </SettingsGroup>
    </AppShell>
  );
}
