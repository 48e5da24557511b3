import { BooksScreen, pageLibraryDeps } from '../../../features/library';

export function BooksPage() {
  return <BooksScreen deps={pageLibraryDeps()} />;
}
