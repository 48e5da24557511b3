// Reader actions for tests: every action a spy, every capability on unless
// the test says otherwise.
import { vi } from 'vitest';
import type { ReaderActions } from '../commands';

export function fakeReaderActions(overrides: Partial<ReaderActions> = {}): ReaderActions {
  return {
    fontSizeStep: vi.fn(),
    toggleReadAloud: vi.fn(),
    stepReadingWord: vi.fn(),
    lookUpReadingWord: vi.fn(),
    translateReadingWord: vi.fn(),
    highlightReadingWord: vi.fn(),
    readAloudSupported: true,
    wordCursorSupported: true,
    ...overrides,
  };
}
