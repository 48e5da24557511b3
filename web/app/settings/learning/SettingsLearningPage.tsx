import { PendingPage } from '../../shared/PendingPage';

export function SettingsLearningPage() {
  return <PendingPage path="/settings/learning" />;
}
