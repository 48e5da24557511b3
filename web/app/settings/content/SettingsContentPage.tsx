import { PendingPage } from '../../shared/PendingPage';

export function SettingsContentPage() {
  return <PendingPage path="/settings/content" />;
}
