import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('foliate-js/overlayer.js', () => {
  const draw = () => ({});
  return { Overlayer: { highlight: draw, underline: draw, squiggly: draw, strikethrough: draw, outline: draw } };
});
vi.mock('./cfi', () => ({
  resolveCfi: (_book: unknown, cfi: string) => ({ index: cfi.includes('/6/4') ? 1 : 2, anchor: () => ({ cfi }) }),
}));

import { OverlayManager } from './overlays';
import type { BookEngine } from './engine';

function fakeEngine() {
  const drawn = new Map<string, unknown>();
  const overlayer = {
    add: (key: string, range: unknown) => drawn.set(key, range),
    remove: (key: string) => drawn.delete(key),
  };
  const engine = {
    book: {},
    contents: () => [{ index: 1, doc: {}, overlayer }],
    goTo: async (cfi: string) => ({ index: cfi.includes('/6/4') ? 1 : 2 }),
    scrollToAnchor: async () => undefined,
  } as unknown as BookEngine;
  return { engine, drawn };
}

describe('overlays', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('keeps the second of two flashes a second apart on screen its full time', async () => {
    const { engine, drawn } = fakeEngine();
    const overlays = new OverlayManager(engine, () => undefined);
    await overlays.locate('epubcfi(/6/4!/4/2/1:0)');
    expect(drawn.has('ovra-locate-highlight')).toBe(true);
    await vi.advanceTimersByTimeAsync(1000);
    await overlays.locate('epubcfi(/6/4!/4/4/1:0)');
    await vi.advanceTimersByTimeAsync(1000);
    // 2 s after the first call, 1 s after the second: still shown.
    expect(drawn.has('ovra-locate-highlight')).toBe(true);
    await vi.advanceTimersByTimeAsync(599);
    expect(drawn.has('ovra-locate-highlight')).toBe(true);
    await vi.advanceTimersByTimeAsync(2);
    expect(drawn.has('ovra-locate-highlight')).toBe(false);
  });

  it('keeps the flash of a locate that overtook a slower one its full time', async () => {
    const { engine, drawn } = fakeEngine();
    // The first navigation is still under way when the second locate starts.
    let arrive: () => void = () => undefined;
    const slow = new Promise<void>((ok) => (arrive = ok));
    const goTo = engine.goTo.bind(engine);
    engine.goTo = async (cfi) => {
      if (String(cfi).includes('/4/2/')) await slow;
      return goTo(cfi);
    };
    const overlays = new OverlayManager(engine, () => undefined);
    const first = overlays.locate('epubcfi(/6/4!/4/2/1:0)');
    await vi.advanceTimersByTimeAsync(1000);
    await overlays.locate('epubcfi(/6/4!/4/4/1:0)');
    expect(drawn.get('ovra-locate-highlight')).toEqual({ cfi: 'epubcfi(/6/4!/4/4/1:0)' });
    arrive();
    await first;
    await vi.advanceTimersByTimeAsync(1599);
    expect(drawn.get('ovra-locate-highlight')).toEqual({ cfi: 'epubcfi(/6/4!/4/4/1:0)' });
    await vi.advanceTimersByTimeAsync(2);
    expect(drawn.has('ovra-locate-highlight')).toBe(false);
  });

  it('draws annotations only on the displayed section and forgets removed ones', () => {
    const { engine, drawn } = fakeEngine();
    const overlays = new OverlayManager(engine, () => undefined);
    overlays.add({ cfi: 'epubcfi(/6/4!/4/2,/1:0,/1:5)', style: 'underline', color: '' });
    overlays.add({ cfi: 'epubcfi(/6/8!/4/2,/1:0,/1:5)', style: 'highlight', color: '#f00' });
    expect([...drawn.keys()]).toEqual(['epubcfi(/6/4!/4/2,/1:0,/1:5)']);
    overlays.remove('epubcfi(/6/4!/4/2,/1:0,/1:5)');
    expect(drawn.size).toBe(0);
  });
});
