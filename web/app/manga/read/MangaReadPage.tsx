import { PendingPage } from '../../shared/PendingPage';

export function MangaReadPage() {
  return <PendingPage path="/manga/read" />;
}
