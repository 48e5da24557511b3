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
export { type MergeResult, MergeRowError, mergeIncoming, mergeRow, type SyncConflict } from './mergeRow';
export {
  emptyRow,
  hashReplicaId,
  isRowDeleted,
  reincarnate,
  rowCursor,
  setField,
  type SyncAdapter,
  type SyncField,
  type SyncReplicaAccess,
  type SyncRow,
  tombstone,
} from './row';
