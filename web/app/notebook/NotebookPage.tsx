import { PendingPage } from '../shared/PendingPage';

export function NotebookPage() {
  return <PendingPage path="/notebook" />;
}
