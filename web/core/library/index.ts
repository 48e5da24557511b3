export * from './bookLists';
export * from './companions';
export * from './displayText';
export * from './records';
export * from './resolveRecords';
export * from './sortBooks';
export * from './status';
export * from './userLists';
