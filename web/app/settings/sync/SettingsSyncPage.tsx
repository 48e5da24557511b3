import { PendingPage } from '../../shared/PendingPage';

export function SettingsSyncPage() {
  return <PendingPage path="/settings/sync" />;
}
