export {
  hashReplicaId,
  isRowDeleted,
  type SyncAdapter,
  type SyncField,
  type SyncReplicaAccess,
  type SyncRow,
} from './row';
