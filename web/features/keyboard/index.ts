// Keyboard commands: the key handler, the command palette, the shortcut
// reference and the actions an open reader offers to them.
export { KeyboardProvider, type ShortcutPersistence } from './controllers/KeyboardProvider';
export {
  ReaderCommandsProvider,
  useReaderActions,
  useRegisterReaderActions,
} from './controllers/ReaderCommandsProvider';
