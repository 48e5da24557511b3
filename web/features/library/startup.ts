// The library's door for the app's entry, which runs before the rest of the
// app has loaded: it imports nothing but the library database.
import type { RoutePath } from '../../core/routes/routes';
import { startEarlyBookRead } from './stores/earlyBookRead';

/** Paths whose first screen lists the library. */
const LISTING_PATHS: ReadonlySet<string> = new Set<RoutePath | '/index.html'>([
  '/',
  '/index.html',
  '/library',
  '/library/books',
]);

/** Starts reading the book records when the page opens on a library listing. */
export function startLibraryReads(pathname: string): void {
  if (LISTING_PATHS.has(pathname.replace(/(.)\/$/, '$1'))) startEarlyBookRead();
}
