// Clip scheduling: plays a book's fragments one after another through one
// audio output, across clips of a file, audio files and sections. Clips that
// run on in the same file play through without a seek; a timer set for the
// end of the clip (checked against the audio's own position) moves to the
// next. Every change takes a new token, so a timer, load or callback of an
// earlier fragment never moves the current one.

import type {
  MediaOverlayActive,
  MediaOverlayFragment,
  MediaOverlayPosition,
  MediaOverlayState,
} from '../mediaOverlayTypes';
import type { AudioOutput, Timers } from './audioOutput';

/** The fragments of a book, section by section. */
export interface OverlaySource {
  readonly sectionCount: number;
  hasOverlay(section: number): boolean;
  fragments(section: number): Promise<MediaOverlayFragment[]>;
  /** A URL the output plays for an audio resource of the book; null when the book lacks it. */
  audioUrl(href: string): Promise<string | null>;
  /** Readies a section before its narration starts (the page turns to it). */
  enter?(section: number): Promise<void>;
}

export interface PlayerChange {
  state: MediaOverlayState;
  active: MediaOverlayActive | null;
}

/** A clip within this many seconds of where the previous one ended follows it without a seek. */
export const CONTIGUOUS_SECONDS = 0.1;
/** The audio's position counts as past a clip end this close to it. */
const END_SLACK_SECONDS = 0.02;
/** The shortest wait between checks, so that a stalled position is not polled in a loop. */
const MIN_CHECK_MS = 10;
export const MIN_RATE = 0.5;
export const MAX_RATE = 3;

interface Cursor extends MediaOverlayPosition {
  list: MediaOverlayFragment[];
}

export class OverlayPlayer {
  private state: MediaOverlayState = 'idle';
  private cursor: Cursor | null = null;
  /** The audio resource the output holds. */
  private loadedHref: string | null = null;
  private token = 0;
  private timer: unknown = null;
  private rate = 1;
  /** Paused before the current fragment started playing: resuming starts it. */
  private startOnResume = false;
  private broken = new Set<string>();
  /** The section last readied for narration. */
  private entered: number | null = null;

  constructor(
    private source: OverlaySource,
    private output: AudioOutput,
    private timers: Timers,
    private onChange: (change: PlayerChange) => void,
    private onEnd: () => void,
    private onError: (reason: string) => void,
  ) {
    output.onTime(() => {
      if (this.state === 'playing') this.check(this.token);
    });
    output.onEnded(() => {
      if (this.state === 'playing') void this.finishFragment(this.token, true);
    });
    output.onError(() => {
      if (this.state !== 'playing' || !this.loadedHref) return;
      this.broken.add(this.loadedHref);
      this.loadedHref = null;
      void this.finishFragment(this.token, true);
    });
  }

  getState(): MediaOverlayState {
    return this.state;
  }

  active(): MediaOverlayActive | null {
    const c = this.cursor;
    const fragment = c?.list[c.index];
    return c && fragment ? { section: c.section, index: c.index, fragment } : null;
  }

  /** The first playable fragment at or after `from`; null when the book has none there. */
  async find(from: MediaOverlayPosition): Promise<Cursor | null> {
    let index = Math.max(0, Math.trunc(from.index));
    for (let section = Math.max(0, Math.trunc(from.section)); section < this.source.sectionCount; section++) {
      const list = this.source.hasOverlay(section) ? await this.source.fragments(section) : [];
      for (; index < list.length; index++) {
        if (!this.broken.has((list[index] as MediaOverlayFragment).audioHref)) return { section, index, list };
      }
      index = 0;
    }
    return null;
  }

  /** The last playable fragment before `from`. */
  private async findBefore(from: MediaOverlayPosition): Promise<Cursor | null> {
    let index = from.index - 1;
    for (let section = from.section; section >= 0; section--) {
      const list = this.source.hasOverlay(section) ? await this.source.fragments(section) : [];
      if (section !== from.section) index = list.length - 1;
      for (; index >= 0; index--) {
        if (!this.broken.has((list[index] as MediaOverlayFragment).audioHref)) return { section, index, list };
      }
    }
    return null;
  }

  /** Plays from `at` (a position `find` gave), or resumes when paused and no position is given. */
  async play(at?: Cursor): Promise<boolean> {
    if (!at && this.state === 'paused') return this.resume().then(() => true);
    if (!at && this.state !== 'idle') return true;
    const cursor = at ?? (await this.find({ section: 0, index: 0 }));
    if (!cursor) return false;
    return this.startAt(cursor);
  }

  /** Moves to `cursor`: playing on when playing or idle, staying paused when paused. */
  async moveTo(cursor: Cursor): Promise<void> {
    if (this.state === 'paused') {
      this.token++;
      this.clearTimer();
      this.cursor = cursor;
      this.startOnResume = true;
      this.emit();
      return;
    }
    await this.startAt(cursor);
  }

  async step(direction: 1 | -1): Promise<boolean> {
    const c = this.cursor;
    if (!c) return false;
    const target =
      direction === 1 ? await this.find({ section: c.section, index: c.index + 1 }) : await this.findBefore(c);
    if (!target) return false;
    await this.moveTo(target);
    return true;
  }

  pause(): void {
    if (this.state !== 'playing' && this.state !== 'loading') return;
    this.startOnResume ||= this.state === 'loading';
    this.token++;
    this.clearTimer();
    this.output.pause();
    this.setState('paused');
  }

  async resume(): Promise<void> {
    const c = this.cursor;
    if (this.state !== 'paused' || !c) return;
    const fragment = c.list[c.index] as MediaOverlayFragment;
    if (this.startOnResume || this.loadedHref !== fragment.audioHref) {
      await this.startAt(c);
      return;
    }
    const token = ++this.token;
    this.setState('playing');
    try {
      await this.output.play();
    } catch {
      if (token === this.token) this.fail('audio-play-failed');
      return;
    }
    if (token === this.token) this.schedule(token);
  }

  stop(): void {
    this.token++;
    this.clearTimer();
    this.output.pause();
    this.cursor = null;
    this.startOnResume = false;
    this.entered = null;
    this.setState('idle');
  }

  setRate(rate: number): void {
    this.rate = Number.isFinite(rate) ? Math.min(MAX_RATE, Math.max(MIN_RATE, rate)) : 1;
    this.output.rate = this.rate;
    if (this.state === 'playing') this.schedule(this.token);
  }

  destroy(): void {
    this.stop();
    this.output.destroy();
  }

  private emit() {
    this.onChange({ state: this.state, active: this.active() });
  }

  private setState(state: MediaOverlayState) {
    this.state = state;
    this.emit();
  }

  private clearTimer() {
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timer = null;
  }

  private fail(reason: string) {
    this.stop();
    this.onError(reason);
  }

  /** Loads the fragment's audio when it is not the one held, seeks to its clip and plays. */
  private async startAt(cursor: Cursor): Promise<boolean> {
    const token = ++this.token;
    this.clearTimer();
    this.cursor = cursor;
    this.startOnResume = false;
    this.setState('loading');
    const fragment = cursor.list[cursor.index] as MediaOverlayFragment;
    if (cursor.section !== this.entered) {
      this.output.pause();
      await this.source.enter?.(cursor.section);
      if (token !== this.token) return true;
      this.entered = cursor.section;
    }
    if (this.loadedHref !== fragment.audioHref) {
      this.output.pause();
      this.loadedHref = null;
      const loaded = await this.load(fragment.audioHref);
      if (token !== this.token) return true;
      if (!loaded) {
        this.broken.add(fragment.audioHref);
        const next = await this.find(cursor);
        if (token !== this.token) return true;
        if (!next) {
          this.finishBook();
          return false;
        }
        return this.startAt(next);
      }
      this.loadedHref = fragment.audioHref;
    }
    this.output.rate = this.rate;
    this.output.seek(fragment.clipBegin);
    try {
      await this.output.play();
    } catch {
      if (token === this.token) this.fail('audio-play-failed');
      return false;
    }
    if (token !== this.token) return true;
    this.setState('playing');
    this.schedule(token);
    return true;
  }

  private async load(href: string): Promise<boolean> {
    try {
      const url = await this.source.audioUrl(href);
      if (!url) return false;
      await this.output.load(url);
      return true;
    } catch {
      return false;
    }
  }

  /** Sets the timer for the end of the current clip; a clip without an end waits for the end of the audio. */
  private schedule(token: number) {
    this.clearTimer();
    const end = this.active()?.fragment.clipEnd;
    if (end === null || end === undefined) return;
    const left = (end - this.output.currentTime) / this.rate;
    if (left <= END_SLACK_SECONDS) {
      void this.finishFragment(token, false);
      return;
    }
    this.timer = this.timers.set(() => this.check(token), Math.max(MIN_CHECK_MS, left * 1000));
  }

  private check(token: number) {
    if (token !== this.token || this.state !== 'playing') return;
    this.schedule(token);
  }

  /** The current clip is over: the next one plays on, or is sought, loaded or reached in a later section. */
  private async finishFragment(token: number, audioEnded: boolean): Promise<void> {
    const c = this.cursor;
    if (token !== this.token || this.state !== 'playing' || !c) return;
    this.clearTimer();
    const current = c.list[c.index] as MediaOverlayFragment;
    const following = c.list[c.index + 1];
    if (
      following &&
      !audioEnded &&
      current.clipEnd !== null &&
      following.audioHref === this.loadedHref &&
      Math.abs(following.clipBegin - current.clipEnd) <= CONTIGUOUS_SECONDS
    ) {
      const next = ++this.token;
      this.cursor = { ...c, index: c.index + 1 };
      this.emit();
      this.schedule(next);
      return;
    }
    // Nothing of the audio past the clip is heard while the next one is found.
    this.output.pause();
    const next = await this.find({ section: c.section, index: c.index + 1 });
    if (token !== this.token) return;
    if (!next) {
      this.finishBook();
      return;
    }
    await this.startAt(next);
  }

  private finishBook() {
    this.stop();
    this.onEnd();
  }
}
