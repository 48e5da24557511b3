export { DEVICE_ID_KEY, type DeviceIdStorage, resolveDeviceId } from './deviceId';
export {
  compareHLC,
  formatHLC,
  type HLC,
  HLCClock,
  InvalidHLCError,
  isValidDeviceId,
  isValidHLC,
  MAX_CLOCK_LEAD_MS,
  maxHLC,
  parseHLC,
} from './hlc';
export {
  hashReplicaId,
  isRowDeleted,
  type SyncAdapter,
  type SyncField,
  type SyncReplicaAccess,
  type SyncRow,
} from './row';
