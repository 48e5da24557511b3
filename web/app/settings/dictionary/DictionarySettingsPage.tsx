import { AppShell } from '../../../features/frame';
import { DictionarySettings, getDictionaryStore } from '../../../features/dictionaries';
import { useText } from '../../../ui';

export function DictionarySettingsPage() {
  const text = useText();
  return (
    <AppShell active="settings" title={text('page.dictionaries')} back="/settings" width="reading">
      <DictionarySettings store={getDictionaryStore()} />
    </AppShell>
  );
}
