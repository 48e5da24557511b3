import { PendingPage } from '../../shared/PendingPage';

export function SettingsSrsPage() {
  return <PendingPage path="/settings/srs" />;
}
