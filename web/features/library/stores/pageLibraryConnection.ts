// The one connection of this page to the library database, shared by the
// page's library store and the read that starts with the page.
import type { DatabaseConnection } from '../../storage';
import { createLibraryConnection } from './libraryDatabase';

let connection: DatabaseConnection | undefined;

export function pageLibraryConnection(): DatabaseConnection {
  connection ??= createLibraryConnection(globalThis.indexedDB);
  return connection;
}
