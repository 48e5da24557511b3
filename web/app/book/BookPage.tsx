import { useSearchParams } from 'react-router';
import { BookDetailScreen, pageLibraryDeps } from '../../features/library';

export function BookPage() {
  const [params] = useSearchParams();
  return <BookDetailScreen deps={pageLibraryDeps()} hash={params.get('hash')} />;
}
