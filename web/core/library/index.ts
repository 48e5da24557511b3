export * from './records';
export * from './resolveRecords';
