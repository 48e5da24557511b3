import { PendingPage } from '../shared/PendingPage';

export function LookupsPage() {
  return <PendingPage path="/lookups" />;
}
