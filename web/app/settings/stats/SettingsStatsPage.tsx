import { PendingPage } from '../../shared/PendingPage';

export function SettingsStatsPage() {
  return <PendingPage path="/settings/stats" />;
}
