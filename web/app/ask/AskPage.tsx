import { PendingPage } from '../shared/PendingPage';

export function AskPage() {
  return <PendingPage path="/ask" />;
}
