import { PendingPage } from '../shared/PendingPage';

export function LoginPage() {
  return <PendingPage path="/login" />;
}
