// The app lock: the PIN screen over the interface, the PIN pad, the stored
// PIN and the steps of setting, changing and turning it off.
export { AppLock } from './screens/AppLock';
export { PinPad } from './screens/PinPad';
export { usePinAttempt } from './controllers/usePinAttempt';
export {
  APPLOCK_PROMPTS,
  appLockPinEntered,
  initialAppLockState,
  needsVerification,
  type AppLockFlowState,
} from './controllers/appLockFlow';
