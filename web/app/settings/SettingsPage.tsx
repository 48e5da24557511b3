import { AppShell, SettingsGroup, SettingsLink, useText } from '../../features/shell';

// The settings index. Account and cloud storage join the first group once
// the account is part of the app and the user is signed in.
export function SettingsPage() {
  const text = useText();
  return (
    <AppShell active="settings" title={text('settings.title')} width="reading">
      <SettingsGroup>
        <SettingsLink to="/settings/general" icon="sliders" label={text('settings.general')} />
        <SettingsLink to="/settings/privacy" icon="shield" label={text('settings.group.privacy')} />
        <SettingsLink to="/settings/modules" icon="checkSquare" label={text('settings.modules')} />
      </SettingsGroup>
      <SettingsGroup title={text('settings.group.reading')}>
        <SettingsLink to="/settings/gestures" icon="hand" label={text('gestures.title')} />
        <SettingsLink to="/settings/dictionary" icon="document" label={text('page.dictionaries')} />
        <SettingsLink to="/settings/content" icon="pencil" label={text('settings.contentTransform')} />
        <SettingsLink to="/notebook" icon="notebookLines" label={text('notebook.title')} />
        <SettingsLink to="/stats" icon="barChart" label={text('nav.stats')} />
      </SettingsGroup>
      <SettingsGroup title={text('settings.group.learning')}>
        <SettingsLink to="/settings/vocabulary" icon="bookmark" label={text('settings.vocabulary')} />
        <SettingsLink to="/settings/learning" icon="gradCap" label={text('page.learningLanguages')} />
        <SettingsLink to="/settings/ai" icon="sparkles" label={text('page.aiSettings')} />
        <SettingsLink to="/lookups" icon="history" label={text('page.lookups')} />
      </SettingsGroup>
    </AppShell>
  );
}
