// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';
import { injectBootMarkup } from './bootMarkup';
import { afterFirstPaint, hasBootPicture } from './firstPaint';

// A window whose frames and timers run only when the test says so.
function manualWindow() {
  const frames: FrameRequestCallback[] = [];
  const timers: { at: number; run: () => void }[] = [];
  let now = 0;
  const win = {
    requestAnimationFrame: (callback: FrameRequestCallback) => frames.push(callback),
    setTimeout: (run: () => void, ms = 0) => timers.push({ at: now + ms, run }),
  } as unknown as Pick<Window, 'requestAnimationFrame' | 'setTimeout'>;
  return {
    win,
    paintFrame: () => {
      for (const callback of frames.splice(0)) callback(now);
    },
    advance(ms: number) {
      now += ms;
      for (const timer of timers.filter((t) => t.at <= now)) {
        timers.splice(timers.indexOf(timer), 1);
        timer.run();
      }
    },
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('loading the app after the first paint', () => {
  it('waits for the frame to be painted, not for the frame callback', async () => {
    const clock = manualWindow();
    const done = vi.fn();
    void afterFirstPaint(clock.win, 100).then(done);
    clock.paintFrame();
    await settle();
    expect(done).not.toHaveBeenCalled();
    clock.advance(0);
    await settle();
    expect(done).toHaveBeenCalledTimes(1);
  });

  it('goes ahead without a frame when the window paints none', async () => {
    const clock = manualWindow();
    const done = vi.fn();
    void afterFirstPaint(clock.win, 100).then(done);
    clock.advance(99);
    await settle();
    expect(done).not.toHaveBeenCalled();
    clock.advance(1);
    await settle();
    expect(done).toHaveBeenCalledTimes(1);
  });

  it('waits only where the document carries the build-time picture', () => {
    const withPicture = new DOMParser().parseFromString(
      injectBootMarkup('<body><div id="root"></div></body>', '<header>Library</header>'),
      'text/html',
    );
    const without = new DOMParser().parseFromString('<body><div id="root"></div></body>', 'text/html');
    expect(hasBootPicture(withPicture)).toBe(true);
    expect(hasBootPicture(without)).toBe(false);
  });
});
