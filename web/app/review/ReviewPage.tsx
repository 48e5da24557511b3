import { PendingPage } from '../shared/PendingPage';

export function ReviewPage() {
  return <PendingPage path="/review" />;
}
