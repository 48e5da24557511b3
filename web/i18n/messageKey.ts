import type en from './catalogues/en.json';

/** Every key of the interface; the English catalogue is the reference. */
export type MessageKey = keyof typeof en;
