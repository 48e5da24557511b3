import { PendingPage } from '../shared/PendingPage';

export function RadioPage() {
  return <PendingPage path="/radio" />;
}
