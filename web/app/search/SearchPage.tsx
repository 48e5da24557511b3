import { pageLibraryDeps, SearchScreen } from '../../features/library';

export function SearchPage() {
  return <SearchScreen deps={pageLibraryDeps()} />;
}
