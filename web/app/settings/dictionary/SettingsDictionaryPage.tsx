import { PendingPage } from '../../shared/PendingPage';

export function SettingsDictionaryPage() {
  return <PendingPage path="/settings/dictionary" />;
}
