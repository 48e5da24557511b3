import { PendingPage } from '../shared/PendingPage';

export function TermsPage() {
  return <PendingPage path="/terms" />;
}
