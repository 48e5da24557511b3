// Keeps the reading position without writing on every page turn: a position
// is saved once the reader has stayed on it for a moment, and at once when the
// book closes or the page goes away. Saves run one after another, so an older
// position can never land after a newer one.
import type { ProgressPair } from '../../../core/library';

/** Paging quickly writes once, this long after the last turn. */
export const POSITION_SAVE_DELAY_MS = 800;

export interface ReadingPosition {
  fraction: number;
  /** The position's CFI, when the engine gave one. */
  cfi?: string;
  /** [current location, total locations], when the engine counted them. */
  progress?: ProgressPair;
}

/** What the engine reports on each relocation that the position needs. */
export interface RelocationLike {
  fraction: number;
  cfi?: string;
  location?: { current: number; total: number };
}

export function positionFromRelocation(relocation: RelocationLike): ReadingPosition {
  const position: ReadingPosition = { fraction: relocation.fraction };
  if (relocation.cfi) position.cfi = relocation.cfi;
  const location = relocation.location;
  if (location && Number.isInteger(location.current) && Number.isInteger(location.total) && location.total > 0) {
    position.progress = [location.current, location.total];
  }
  return position;
}

export interface Timers {
  set(callback: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

const WINDOW_TIMERS: Timers = {
  set: (callback, ms) => setTimeout(callback, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export interface PositionSaverOptions {
  save(position: ReadingPosition): Promise<void>;
  /** Told of a save that failed; the next position is saved as usual. */
  onError?(error: unknown): void;
  delayMs?: number;
  timers?: Timers;
}

export interface PositionSaver {
  /** Remembers the latest position and saves it after the delay unless a newer one comes. */
  record(position: ReadingPosition): void;
  /** Saves the position waiting, if any, now; resolves when every save started so far is done. */
  flush(): Promise<void>;
}

export function createPositionSaver(options: PositionSaverOptions): PositionSaver {
  const timers = options.timers ?? WINDOW_TIMERS;
  const delayMs = options.delayMs ?? POSITION_SAVE_DELAY_MS;
  let waiting: ReadingPosition | undefined;
  let timer: unknown;
  let chain: Promise<void> = Promise.resolve();

  function flush(): Promise<void> {
    if (timer !== undefined) {
      timers.clear(timer);
      timer = undefined;
    }
    const position = waiting;
    waiting = undefined;
    if (position) {
      chain = chain.then(() => options.save(position)).catch((error: unknown) => options.onError?.(error));
    }
    return chain;
  }

  return {
    record(position) {
      waiting = position;
      if (timer !== undefined) timers.clear(timer);
      timer = timers.set(() => {
        timer = undefined;
        void flush();
      }, delayMs);
    },
    flush,
  };
}
