import { isModuleEnabled, type ModuleId } from '../../../core/modules/modules';
import { MODULE_LABEL_KEYS } from '../../../core/modules/moduleLabels';
import { SettingsGroup, SettingsNote, SettingsSwitch, useText } from '../../../ui';
import { AppShell } from '../../../features/frame';
import { useModuleSettings } from '../../../features/modules';

// Modules without a switch: study texts come with the scripture-study
// profile; the others are not user-facing yet.
const SWITCHABLE: readonly ModuleId[] = [
  'language-learning',
  'rsvp',
  'audiobooks',
  'podcasts',
  'manga',
  'news',
  'academic',
  'study',
  'sources',
  'social',
];

export function ModulesSettingsPage() {
  const text = useText();
  const { settings, toggleModule } = useModuleSettings();
  return (
    <AppShell active="settings" title={text('settings.modules')} back="/settings" width="reading">
      <SettingsGroup>
        {SWITCHABLE.map((module) => (
          <SettingsSwitch
            key={module}
            label={text(MODULE_LABEL_KEYS[module])}
            checked={isModuleEnabled(settings, module)}
            onChange={(on) => toggleModule(module, on)}
          />
        ))}
      </SettingsGroup>
      <SettingsNote>{text('settings.modulesHint')}</SettingsNote>
    </AppShell>
  );
}
