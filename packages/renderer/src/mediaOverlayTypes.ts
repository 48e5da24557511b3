// Recorded narration that a book carries with its text (EPUB media
// overlays): the fragments it pairs text and audio in, and the player the
// handle offers. Types only.

/** One text element paired with a clip of an audio resource. */
export interface MediaOverlayFragment {
  /** Path of the text document in the book, as its sections are named. */
  textHref: string;
  /** Id of the element the clip reads; empty when the book names none. */
  textId: string;
  /** Path of the audio resource in the book. */
  audioHref: string;
  /** Start of the clip in the audio, in seconds. */
  clipBegin: number;
  /** End of the clip in seconds; null plays to the end of the audio. */
  clipEnd: number | null;
}

export type MediaOverlayState = 'idle' | 'loading' | 'playing' | 'paused';

/** Where narration is: a fragment of a section. */
export interface MediaOverlayPosition {
  section: number;
  /** Index among the section's fragments. */
  index: number;
}

export interface MediaOverlayActive extends MediaOverlayPosition {
  fragment: MediaOverlayFragment;
}

/** A fragment to seek to: by position, by the id of its text element in a section, or at a CFI. */
export type MediaOverlayTarget = MediaOverlayPosition | { section: number; id: string } | { cfi: string };

export interface MediaOverlayEvents {
  state: MediaOverlayState;
  /** The fragment now narrated; null once narration stops. */
  active: MediaOverlayActive | null;
  /** The last fragment of the book was narrated. */
  end: undefined;
  /** Narration stopped on a failure it could not skip. */
  error: { reason: string };
}

export interface MediaOverlay {
  /** Whether any section of the book has narration. */
  readonly available: boolean;
  /** The class the active fragment's element carries: the book's own, else ours. */
  readonly activeClass: string;
  hasOverlay(section: number): boolean;
  /** The section's fragments in reading order; empty when it has none or they cannot be read. */
  fragments(section: number): Promise<MediaOverlayFragment[]>;
  getState(): MediaOverlayState;
  /** The current fragment, also while paused; null when idle. */
  active(): MediaOverlayActive | null;
  /** Starts at `from`, else at the reading position; resolves once playing, false when there is nothing to narrate. */
  play(from?: MediaOverlayTarget): Promise<boolean>;
  pause(): void;
  resume(): Promise<void>;
  stop(): void;
  /** Moves to a fragment, playing on when playing; false when the target names none. */
  seek(target: MediaOverlayTarget): Promise<boolean>;
  next(): Promise<boolean>;
  prev(): Promise<boolean>;
  /** Playback speed, clamped to 0.5..3. */
  setRate(rate: number): void;
  on<E extends keyof MediaOverlayEvents>(event: E, callback: (payload: MediaOverlayEvents[E]) => void): () => void;
}
