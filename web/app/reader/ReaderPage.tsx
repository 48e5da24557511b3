import { Navigate, useSearchParams } from 'react-router';
import { parseReaderParams } from '../../core/reader/readerParams';
import { pageReaderDeps, ReaderScreen } from '../../features/reader';

// "/reader?book=&loc=&frac=": the book named by the address, or the library
// when it names none.
export function ReaderPage() {
  const [search] = useSearchParams();
  const params = parseReaderParams(search);
  const { book } = params;
  if (book === null) return <Navigate to="/library" replace />;
  return <ReaderScreen key={book} deps={pageReaderDeps()} params={{ ...params, book }} />;
}
