// The one audio element narration plays through, behind a small interface
// so that the clip scheduling can be driven by a fake clock in tests.

export interface AudioOutput {
  /** Makes `url` the source; resolves once it can play, rejects when it cannot be loaded. */
  load(url: string): Promise<void>;
  play(): Promise<void>;
  pause(): void;
  /** Position in the source, in seconds. */
  readonly currentTime: number;
  seek(seconds: number): void;
  /** Playback speed. */
  rate: number;
  /** Called as the position advances while playing. */
  onTime(fn: () => void): void;
  /** Called when playback reaches the end of the source. */
  onEnded(fn: () => void): void;
  /** Called when the source fails while playing. */
  onError(fn: () => void): void;
  destroy(): void;
}

/** Timers of the clock the player schedules clip ends with. */
export interface Timers {
  set(fn: () => void, ms: number): unknown;
  clear(id: unknown): void;
}

export const WINDOW_TIMERS: Timers = {
  set: (fn, ms) => setTimeout(fn, ms),
  clear: (id) => clearTimeout(id as ReturnType<typeof setTimeout>),
};

/** A source that neither plays nor fails within this time is given up on. */
const LOAD_TIMEOUT_MS = 15_000;

export class ElementAudioOutput implements AudioOutput {
  private el: HTMLAudioElement;
  private abort = new AbortController();
  private settleLoad: ((error?: Error) => void) | null = null;

  constructor(doc: Document) {
    this.el = doc.createElement('audio');
    this.el.preload = 'auto';
  }

  load(url: string): Promise<void> {
    const { el } = this;
    this.settleLoad?.(new Error('Another narration audio was loaded'));
    return new Promise((resolve, reject) => {
      const listening = new AbortController();
      const finish = (error?: Error) => {
        listening.abort();
        clearTimeout(timer);
        this.settleLoad = null;
        if (error) reject(error);
        else resolve();
      };
      this.settleLoad = finish;
      const timer = setTimeout(() => finish(new Error('The narration audio did not load in time')), LOAD_TIMEOUT_MS);
      el.addEventListener('canplay', () => finish(), { signal: listening.signal });
      el.addEventListener('error', () => finish(new Error('The narration audio cannot be played')), {
        signal: listening.signal,
      });
      el.src = url;
      el.load();
    });
  }

  play(): Promise<void> {
    return this.el.play();
  }

  pause(): void {
    this.el.pause();
  }

  get currentTime(): number {
    return this.el.currentTime;
  }

  seek(seconds: number): void {
    this.el.currentTime = seconds;
  }

  get rate(): number {
    return this.el.playbackRate;
  }

  set rate(value: number) {
    this.el.playbackRate = value;
  }

  onTime(fn: () => void): void {
    this.el.addEventListener('timeupdate', fn, { signal: this.abort.signal });
  }

  onEnded(fn: () => void): void {
    this.el.addEventListener('ended', fn, { signal: this.abort.signal });
  }

  onError(fn: () => void): void {
    this.el.addEventListener('error', fn, { signal: this.abort.signal });
  }

  destroy(): void {
    this.settleLoad?.(new Error('The narration was closed'));
    this.abort.abort();
    this.el.pause();
    this.el.removeAttribute('src');
    this.el.load();
  }
}
