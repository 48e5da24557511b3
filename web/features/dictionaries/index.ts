// Dictionaries the user keeps on this device: the catalogue database and imports.
export {
  createDictionaryStore,
  DICTIONARY_DB_NAME,
  DICTIONARY_UPGRADE_BLOCKED_MESSAGE,
  DictionaryDatabaseError,
  type DictionaryStore,
  loadCatalog,
} from './stores/dictionaryStore';
export { IMPORT_STAGES, type ImportStage, importDictionary } from './controllers/importDictionary';
export { getDictionaryStore } from './stores/pageDictionaryStore';
export { DictionarySettings } from './screens/DictionarySettings';
