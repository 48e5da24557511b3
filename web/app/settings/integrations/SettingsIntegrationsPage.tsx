import { PendingPage } from '../../shared/PendingPage';

export function SettingsIntegrationsPage() {
  return <PendingPage path="/settings/integrations" />;
}
