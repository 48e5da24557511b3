// What every feature's local database shares: opening it once, closing it for
// another window's upgrade and naming a blocked upgrade.
export { createDatabaseConnection, type DatabaseConnection, type DatabaseSchema } from './databaseConnection';
export { runTransaction } from './transaction';
