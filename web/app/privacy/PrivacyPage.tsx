import { PendingPage } from '../shared/PendingPage';

export function PrivacyPage() {
  return <PendingPage path="/privacy" />;
}
