// The reading screen: a library book open with the engine, its contents,
// progress and page turns, and the reading position kept in the library.
export { pageReaderDeps } from './controllers/pageReaderDeps';
export type { ReaderDeps } from './controllers/readerDeps';
export { ReaderScreen, type ReaderScreenProps } from './screens/ReaderScreen';
