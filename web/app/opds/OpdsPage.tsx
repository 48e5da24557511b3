import { PendingPage } from '../shared/PendingPage';

export function OpdsPage() {
  return <PendingPage path="/opds" />;
}
