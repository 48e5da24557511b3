// The app-lock PIN: a PBKDF2 hash in Web Storage. The lock is a screen over
// the interface; it encrypts nothing.

export const PIN_LENGTH = 4;
export const APPLOCK_STORAGE_KEY = 'ovra.applock.v1';
export const PIN_ITERATIONS = 100_000;
// A stored record outside these bounds is treated as damaged: too few is no
// protection, too many would freeze the page while deriving.
export const MIN_PIN_ITERATIONS = 100_000;
export const MAX_PIN_ITERATIONS = 10_000_000;

const SALT_BYTES = 16;
const HASH_BITS = 256;

export interface AppLockRecord {
  saltB64: string;
  hashHex: string;
  iterations: number;
}

function toHex(bytes: Uint8Array): string {
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

function toBase64(bytes: Uint8Array): string {
  return btoa(String.fromCharCode(...bytes));
}

function fromBase64(text: string): Uint8Array | undefined {
  try {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  } catch {
    return undefined;
  }
}

// A stored value is a usable record only when every field is well formed;
// anything else means "no valid PIN".
export function resolveAppLockRecord(raw: string | null): AppLockRecord | undefined {
  if (raw === null) return undefined;
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return undefined;
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return undefined;
  const { saltB64, hashHex, iterations } = value as Record<string, unknown>;
  if (typeof saltB64 !== 'string' || typeof hashHex !== 'string' || typeof iterations !== 'number') return undefined;
  if (!Number.isInteger(iterations) || iterations < MIN_PIN_ITERATIONS || iterations > MAX_PIN_ITERATIONS)
    return undefined;
  if (!/^[0-9a-f]{64}$/.test(hashHex)) return undefined;
  const salt = fromBase64(saltB64);
  if (!salt || salt.length === 0 || salt.length > 64) return undefined;
  return { saltB64, hashHex, iterations };
}

async function derive(pin: string, salt: Uint8Array, iterations: number): Promise<string> {
  const key = await crypto.subtle.importKey('raw', new TextEncoder().encode(pin), 'PBKDF2', false, ['deriveBits']);
  const bits = await crypto.subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: salt as BufferSource, iterations },
    key,
    HASH_BITS,
  );
  return toHex(new Uint8Array(bits));
}

// Length first, then every character, so the time taken does not reveal
// where the first difference lies.
export function constantTimeEqual(a: string, b: string): boolean {
  if (a.length !== b.length) return false;
  let diff = 0;
  for (let i = 0; i < a.length; i++) diff |= a.charCodeAt(i) ^ b.charCodeAt(i);
  return diff === 0;
}

// The PIN could not be kept: no Web Storage on this page, or it refused the
// write. Nothing was stored and any earlier PIN is unchanged.
export class PinNotStoredError extends Error {
  override name = 'PinNotStoredError';
  constructor(options?: { cause?: unknown }) {
    super('The PIN could not be stored on this device', options);
  }
}

export interface PinStore {
  isPinSet(): boolean;
  setPin(pin: string): Promise<void>;
  verifyPin(pin: string): Promise<boolean>;
  disablePin(pin: string): Promise<boolean>;
}

export function createPinStore(getStorage: () => Storage | undefined): PinStore {
  const read = (): AppLockRecord | undefined => {
    try {
      return resolveAppLockRecord(getStorage()?.getItem(APPLOCK_STORAGE_KEY) ?? null);
    } catch {
      return undefined;
    }
  };

  const verifyPin = async (pin: string): Promise<boolean> => {
    const record = read();
    const salt = record && fromBase64(record.saltB64);
    if (!record || !salt) return false;
    return constantTimeEqual(await derive(pin, salt, record.iterations), record.hashHex);
  };

  return {
    isPinSet: () => read() !== undefined,
    async setPin(pin) {
      const salt = crypto.getRandomValues(new Uint8Array(SALT_BYTES));
      const hashHex = await derive(pin, salt, PIN_ITERATIONS);
      const record: AppLockRecord = { saltB64: toBase64(salt), hashHex, iterations: PIN_ITERATIONS };
      const storage = getStorage();
      if (!storage) throw new PinNotStoredError();
      try {
        storage.setItem(APPLOCK_STORAGE_KEY, JSON.stringify(record));
      } catch (cause) {
        throw new PinNotStoredError({ cause });
      }
      // A storage that accepts writes but keeps nothing (some private modes)
      // would leave the user believing the app is locked.
      if (read()?.hashHex !== hashHex) throw new PinNotStoredError();
    },
    verifyPin,
    async disablePin(pin) {
      if (!(await verifyPin(pin))) return false;
      try {
        getStorage()?.removeItem(APPLOCK_STORAGE_KEY);
      } catch {
        // Storage went away; the record cannot be read either.
      }
      return true;
    },
  };
}
