import { PendingPage } from '../shared/PendingPage';

export function PapersPage() {
  return <PendingPage path="/papers" />;
}
