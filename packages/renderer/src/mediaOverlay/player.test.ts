// The clip scheduling, driven by a fake clock: the audio's position moves
// only as the clock is advanced, and every timer runs on the same clock.

import { describe, expect, it } from 'vitest';
import type { MediaOverlayFragment } from '../mediaOverlayTypes';
import type { AudioOutput, Timers } from './audioOutput';
import { OverlayPlayer, type OverlaySource, type PlayerChange } from './player';

class FakeClock implements Timers {
  now = 0;
  private queue: { at: number; id: number; fn: () => void }[] = [];
  private ids = 0;

  set(fn: () => void, ms: number): number {
    const id = ++this.ids;
    this.queue.push({ at: this.now + ms, id, fn });
    return id;
  }

  clear(id: unknown): void {
    this.queue = this.queue.filter((t) => t.id !== id);
  }

  /** Moves time forward, running each timer when its time comes and letting the player react before the next. */
  async advance(ms: number): Promise<void> {
    const until = this.now + ms;
    for (;;) {
      await settle();
      const due = this.queue.filter((t) => t.at <= until).sort((a, b) => a.at - b.at || a.id - b.id)[0];
      if (!due) break;
      this.queue = this.queue.filter((t) => t !== due);
      this.now = Math.max(this.now, due.at);
      due.fn();
    }
    this.now = until;
    await settle();
  }
}

/** Lets every pending promise of the player run. */
const settle = () => new Promise<void>((resolve) => setImmediate(resolve));

/** An audio element over files of known length whose position follows the fake clock. */
class FakeAudio implements AudioOutput {
  log: string[] = [];
  rate = 1;
  private src: string | null = null;
  private position = 0;
  private startedAt: number | null = null;
  private endTimer: unknown = null;
  private listeners = { time: [] as (() => void)[], ended: [] as (() => void)[], error: [] as (() => void)[] };

  constructor(
    private clock: FakeClock,
    private durations: Record<string, number>,
  ) {}

  private get duration() {
    return this.src ? (this.durations[this.src] ?? 0) : 0;
  }

  get currentTime(): number {
    if (this.startedAt === null) return this.position;
    return Math.min(this.duration, this.position + ((this.clock.now - this.startedAt) / 1000) * this.rate);
  }

  async load(url: string): Promise<void> {
    this.log.push(`load ${url}`);
    this.halt();
    this.src = null;
    if (!(url in this.durations)) throw new Error('cannot load');
    this.src = url;
    this.position = 0;
  }

  async play(): Promise<void> {
    if (!this.src) throw new Error('nothing to play');
    this.position = this.currentTime;
    this.startedAt = this.clock.now;
    this.clock.clear(this.endTimer);
    this.endTimer = this.clock.set(
      () => {
        this.position = this.duration;
        this.startedAt = null;
        for (const fn of this.listeners.ended) fn();
      },
      ((this.duration - this.position) / this.rate) * 1000,
    );
  }

  private halt() {
    this.position = this.currentTime;
    this.startedAt = null;
    this.clock.clear(this.endTimer);
  }

  pause(): void {
    this.halt();
  }

  seek(seconds: number): void {
    this.log.push(`seek ${seconds}`);
    const playing = this.startedAt !== null;
    this.halt();
    this.position = seconds;
    if (playing) void this.play();
  }

  /** The file fails while playing, as a decoding error would. */
  fail(): void {
    this.halt();
    for (const fn of this.listeners.error) fn();
  }

  onTime(fn: () => void): void {
    this.listeners.time.push(fn);
  }
  onEnded(fn: () => void): void {
    this.listeners.ended.push(fn);
  }
  onError(fn: () => void): void {
    this.listeners.error.push(fn);
  }
  destroy(): void {}
}

const clip = (textId: string, audioHref: string, clipBegin: number, clipEnd: number | null): MediaOverlayFragment => ({
  textHref: 'ch.xhtml',
  textId,
  audioHref,
  clipBegin,
  clipEnd,
});

/**
 * Section 0 runs two clips on in one.wav, then one that jumps ahead in it;
 * section 1 has no narration; section 2 moves to two.wav and ends with a
 * clip that plays to the end of its file.
 */
const BOOK: (MediaOverlayFragment[] | null)[] = [
  [clip('a', 'one.wav', 0, 1), clip('b', 'one.wav', 1, 2.5), clip('c', 'one.wav', 4, 5)],
  null,
  [clip('d', 'two.wav', 0.5, 1.5), clip('e', 'two.wav', 2, null)],
];
const DURATIONS = { 'url:one.wav': 6, 'url:two.wav': 3 };

function setup(book = BOOK, durations: Record<string, number> = DURATIONS) {
  const clock = new FakeClock();
  const audio = new FakeAudio(clock, durations);
  const events: string[] = [];
  const source: OverlaySource = {
    sectionCount: book.length,
    hasOverlay: (s) => !!book[s],
    fragments: async (s) => book[s] ?? [],
    audioUrl: async (href) => (href === 'gone.wav' ? null : `url:${href}`),
  };
  let lastActive = '';
  const onChange = ({ state, active }: PlayerChange) => {
    const now = active ? `${active.fragment.textId}` : '-';
    if (state === 'playing' && now !== lastActive) events.push(`${now}@${clock.now}`);
    lastActive = state === 'playing' ? now : '';
  };
  const player = new OverlayPlayer(
    source,
    audio,
    clock,
    onChange,
    () => events.push(`end@${clock.now}`),
    (reason) => events.push(`error ${reason}`),
  );
  return { clock, audio, events, player };
}

describe('narration from clip to clip', () => {
  it('plays on through clips that follow each other, seeks over gaps, loads the next file in a later section, and ends', async () => {
    const { clock, audio, events, player } = setup();
    expect(await player.play()).toBe(true);
    await clock.advance(10_000);
    // b follows a in the audio; c lies 1.5 s further on; d is in a section
    // two on and another file; e plays until two.wav ends at 3 s.
    expect(events).toEqual(['a@0', 'b@1000', 'c@2500', 'd@3500', 'e@4500', 'end@5500']);
    expect(audio.log).toEqual(['load url:one.wav', 'seek 0', 'seek 4', 'load url:two.wav', 'seek 0.5', 'seek 2']);
    expect(player.getState()).toBe('idle');
    expect(player.active()).toBeNull();
  });

  it('follows the clips at twice the speed', async () => {
    const { clock, events, player } = setup();
    player.setRate(2);
    await player.play();
    await clock.advance(10_000);
    expect(events).toEqual(['a@0', 'b@500', 'c@1250', 'd@1750', 'e@2250', 'end@2750']);
  });

  it('holds the fragment while paused and goes on from where it paused', async () => {
    const { clock, events, player } = setup();
    await player.play();
    await clock.advance(700);
    player.pause();
    await clock.advance(5_000);
    expect(player.getState()).toBe('paused');
    expect(player.active()?.fragment.textId).toBe('a');
    await player.resume();
    await clock.advance(300);
    expect(events).toEqual(['a@0', 'a@5700', 'b@6000']);
  });

  it('moves while paused without playing, and starts the new fragment from its clip on resume', async () => {
    const { clock, audio, events, player } = setup();
    await player.play();
    await clock.advance(200);
    player.pause();
    expect(await player.step(1)).toBe(true);
    expect(await player.step(1)).toBe(true);
    await clock.advance(1_000);
    expect(player.active()?.fragment.textId).toBe('c');
    expect(events).toEqual(['a@0']);
    await player.resume();
    expect(audio.log.at(-1)).toBe('seek 4');
    await clock.advance(1_000);
    expect(events).toEqual(['a@0', 'c@1200', 'd@2200']);
  });

  it('steps back across a section without narration to the last clip before', async () => {
    const { clock, events, player } = setup();
    const start = await player.find({ section: 2, index: 0 });
    await player.play(start ?? undefined);
    expect(await player.step(-1)).toBe(true);
    expect(player.active()).toMatchObject({ section: 0, index: 2 });
    expect(await player.step(-1)).toBe(true);
    expect(await player.step(-1)).toBe(true);
    expect(await player.step(-1)).toBe(false);
    await clock.advance(0);
    expect(events).toEqual(['d@0', 'c@0', 'b@0', 'a@0']);
  });

  it('stops at once, and a clip end that was due never moves it', async () => {
    const { clock, events, player } = setup();
    await player.play();
    await clock.advance(900);
    player.stop();
    await clock.advance(10_000);
    expect(events).toEqual(['a@0']);
    expect(player.active()).toBeNull();
  });
});

describe('narration over audio that cannot play', () => {
  it.each([
    ['missing from the book', 'gone.wav'],
    ['refused by the output', 'bad.wav'],
  ])('skips the clips of a file %s and goes on with the next file', async (_, href) => {
    const book = [[clip('a', href, 0, 1), clip('b', href, 1, 2), clip('c', 'two.wav', 0, 1)]];
    const { clock, events, player } = setup(book);
    expect(await player.play()).toBe(true);
    await clock.advance(5_000);
    expect(events).toEqual(['c@0', 'end@1000']);
  });

  it('ends when no clip of the book can play', async () => {
    const { events, player } = setup([[clip('a', 'gone.wav', 0, 1)]]);
    expect(await player.play()).toBe(false);
    expect(events).toEqual(['end@0']);
    expect(player.getState()).toBe('idle');
  });

  it('leaves a file that fails while playing for the next one', async () => {
    const book = [[clip('a', 'one.wav', 0, 1), clip('b', 'one.wav', 1, 2), clip('c', 'two.wav', 0, 1)]];
    const { clock, audio, events, player } = setup(book);
    await player.play();
    await clock.advance(500);
    audio.fail();
    await clock.advance(5_000);
    expect(events).toEqual(['a@0', 'c@500', 'end@1500']);
  });
});
