import { PendingPage } from '../shared/PendingPage';

export function ChatPage() {
  return <PendingPage path="/chat" />;
}
