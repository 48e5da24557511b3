// Hybrid logical clock times: 13 hex digits of milliseconds, 8 hex digits of
// counter and the writer's device id, joined by "-". Only the canonical shape
// is accepted, because times order as plain texts and a looser shape (upper
// case, missing padding) would sort wrongly against every other time.

const MILLIS_DIGITS = 13;
const COUNTER_DIGITS = 8;
const MAX_COUNTER = 0xffff_ffff;
/** Matches the service's cap; device ids are UUIDs in practice. */
export const MAX_DEVICE_ID_LENGTH = 128;
/**
 * How far a received time may pull the clock ahead of this machine's own
 * clock. A peer with a badly wrong clock would otherwise drag every later
 * write here into its future, and no correct write could win against it.
 */
export const MAX_CLOCK_LEAD_MS = 60 * 60 * 1000;

const HLC_SHAPE = /^([0-9a-f]{13})-([0-9a-f]{8})-([\x21-\x7e]{1,128})$/;

export interface HLC {
  ms: number;
  counter: number;
  device: string;
}

export class InvalidHLCError extends Error {
  override name = 'InvalidHLCError';
  constructor(readonly text: string) {
    super(`invalid HLC: ${text.length > 200 ? `${text.slice(0, 200)}…` : text}`);
  }
}

/** A device id fit for HLC times: printable ASCII (texts compare by code unit here and by byte on the service). */
export function isValidDeviceId(device: unknown): device is string {
  return typeof device === 'string' && /^[\x21-\x7e]{1,128}$/.test(device);
}

export function formatHLC(ms: number, counter: number, device: string): string {
  if (!Number.isSafeInteger(ms) || ms < 0 || ms >= 16 ** MILLIS_DIGITS)
    throw new RangeError(`HLC time out of range: ${ms}`);
  if (!Number.isSafeInteger(counter) || counter < 0 || counter > MAX_COUNTER) {
    throw new RangeError(`HLC counter out of range: ${counter}`);
  }
  if (!isValidDeviceId(device)) throw new RangeError('HLC device id must be 1-128 printable ASCII characters');
  return `${ms.toString(16).padStart(MILLIS_DIGITS, '0')}-${counter.toString(16).padStart(COUNTER_DIGITS, '0')}-${device}`;
}

export function parseHLC(text: string): HLC {
  const match = typeof text === 'string' ? HLC_SHAPE.exec(text) : null;
  if (!match) throw new InvalidHLCError(String(text));
  const [, ms = '', counter = '', device = ''] = match;
  return { ms: Number.parseInt(ms, 16), counter: Number.parseInt(counter, 16), device };
}

export function isValidHLC(text: unknown): text is string {
  return typeof text === 'string' && HLC_SHAPE.test(text);
}

/** Code-unit order, which for canonical times is time, then counter, then device id. */
export function compareHLC(a: string, b: string): -1 | 0 | 1 {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** The later of two times; either may be null; equal keeps a. */
export function maxHLC(a: string | null, b: string | null): string | null {
  if (a === null) return b;
  if (b === null) return a;
  return b > a ? b : a;
}

/**
 * One device's clock. Every call to `now` returns a time later than any this
 * clock has returned or received, so two writes never share a time.
 */
export class HLCClock {
  private ms = 0;
  private counter = 0;

  constructor(
    readonly device: string,
    private readonly physicalNow: () => number = Date.now,
  ) {
    if (!isValidDeviceId(device)) throw new RangeError('HLC device id must be 1-128 printable ASCII characters');
  }

  now(): string {
    const physical = this.physical();
    if (physical > this.ms) this.advance(physical, 0);
    else this.advance(this.ms, this.counter + 1);
    return formatHLC(this.ms, this.counter, this.device);
  }

  /**
   * Moves the clock past a time seen on another device. A remote time more
   * than MAX_CLOCK_LEAD_MS ahead of the physical clock is clamped to that
   * lead: the row carrying it is still kept (nothing is lost), but this
   * clock does not follow it further into the future.
   */
  receive(remote: string): void {
    const parsed = parseHLC(remote);
    const physical = this.physical();
    const cap = physical + MAX_CLOCK_LEAD_MS;
    const clamped = parsed.ms > cap;
    const remoteMs = clamped ? cap : parsed.ms;
    const remoteCounter = clamped ? 0 : parsed.counter;
    const m = Math.max(this.ms, remoteMs, physical);
    if (m === this.ms && m === remoteMs) this.advance(m, Math.max(this.counter, remoteCounter) + 1);
    else if (m === this.ms) this.advance(m, this.counter + 1);
    else if (m === remoteMs) this.advance(m, remoteCounter + 1);
    else this.advance(m, 0);
  }

  private physical(): number {
    const value = Math.floor(this.physicalNow());
    return Number.isSafeInteger(value) && value >= 0 ? value : 0;
  }

  /** A counter past its 8 digits carries into the next millisecond rather than breaking the text order. */
  private advance(ms: number, counter: number): void {
    if (counter > MAX_COUNTER) {
      this.ms = ms + 1;
      this.counter = 0;
    } else {
      this.ms = ms;
      this.counter = counter;
    }
  }
}
