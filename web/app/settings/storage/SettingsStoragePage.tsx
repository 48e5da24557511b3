import { PendingPage } from '../../shared/PendingPage';

export function SettingsStoragePage() {
  return <PendingPage path="/settings/storage" />;
}
