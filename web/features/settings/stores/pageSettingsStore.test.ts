import { afterEach, describe, expect, it, vi } from 'vitest';
import { detectDevice } from './pageSettingsStore';

describe('detectDevice', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it.each([
    [true, 'ko-KR', { device: 'mobile', cjk: true }],
    [false, 'ZH-hant', { device: 'desktop', cjk: true }],
    [false, 'ja', { device: 'desktop', cjk: true }],
    [false, 'en-US', { device: 'desktop', cjk: false }],
  ])('coarse pointer %s with language %s gives %j', (coarse, language, expected) => {
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: coarse && query === '(pointer: coarse)' }));
    vi.stubGlobal('navigator', { language });
    expect(detectDevice()).toEqual(expected);
  });
});
