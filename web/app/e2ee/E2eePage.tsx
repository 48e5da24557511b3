import { PendingPage } from '../shared/PendingPage';

export function E2eePage() {
  return <PendingPage path="/e2ee" />;
}
