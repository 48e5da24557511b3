import { PendingPage } from '../../shared/PendingPage';

export function SettingsAccountPage() {
  return <PendingPage path="/settings/account" />;
}
