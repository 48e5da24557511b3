import { PendingPage } from '../shared/PendingPage';

export function SendPage() {
  return <PendingPage path="/send" />;
}
