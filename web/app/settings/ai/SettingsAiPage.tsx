import { PendingPage } from '../../shared/PendingPage';

export function SettingsAiPage() {
  return <PendingPage path="/settings/ai" />;
}
