import { PendingPage } from '../shared/PendingPage';

export function BookPage() {
  return <PendingPage path="/book" />;
}
