import { LibraryHomeScreen, pageLibraryDeps } from '../../features/library';

export function LibraryPage() {
  return <LibraryHomeScreen deps={pageLibraryDeps()} />;
}
