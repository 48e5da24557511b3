import { PendingPage } from '../../shared/PendingPage';

export function LibraryBooksPage() {
  return <PendingPage path="/library/books" />;
}
