// Book files named on the command line: taken from the host by token,
// imported into the library and opened, or reported when they cannot be.
export {
  type LaunchFileDeps,
  type LaunchNotice,
  type LaunchOutcome,
  openLaunchFile,
} from './controllers/openLaunchFile';
export { pageLaunchDeps } from './controllers/pageLaunchDeps';
export { type LaunchDeps, MAX_LAUNCH_NOTICES, useLaunchFiles } from './controllers/useLaunchFiles';
export { LaunchFiles } from './screens/LaunchFiles';
