export * from './card';
export * from './fsrs';
export * from './leech';
export * from './mastery';
export * from './options';
export * from './queue';
export * from './review';
export * from './sm2';
export { normalizeScheduling } from '../settings';
