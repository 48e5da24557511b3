import { PendingPage } from '../shared/PendingPage';

export function ListenPage() {
  return <PendingPage path="/listen" />;
}
