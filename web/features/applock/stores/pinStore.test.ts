import { pbkdf2Sync } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import {
  APPLOCK_STORAGE_KEY,
  PinNotStoredError,
  constantTimeEqual,
  createPinStore,
  resolveAppLockRecord,
} from './pinStore';

function memoryStorage(): Storage {
  const map = new Map<string, string>();
  return {
    get length() {
      return map.size;
    },
    clear: () => map.clear(),
    getItem: (k) => map.get(k) ?? null,
    key: (i) => [...map.keys()][i] ?? null,
    removeItem: (k) => void map.delete(k),
    setItem: (k, v) => void map.set(k, String(v)),
  };
}

const SALT = Buffer.alloc(16, 7).toString('base64');
const HASH = 'ab'.repeat(32);
const record = (over: Record<string, unknown>) =>
  JSON.stringify({ saltB64: SALT, hashHex: HASH, iterations: 100_000, ...over });

describe('PIN store', () => {
  it('stores a PBKDF2-HMAC-SHA-256 hash of the PIN and verifies against it', async () => {
    const storage = memoryStorage();
    const store = createPinStore(() => storage);
    expect(store.isPinSet()).toBe(false);
    await store.setPin('1234');

    const stored = JSON.parse(storage.getItem(APPLOCK_STORAGE_KEY) ?? '{}');
    expect(Object.keys(stored).sort()).toEqual(['hashHex', 'iterations', 'saltB64']);
    expect(stored.iterations).toBe(100_000);
    const salt = Buffer.from(stored.saltB64, 'base64');
    expect(salt).toHaveLength(16);
    expect(stored.hashHex).toBe(pbkdf2Sync('1234', salt, 100_000, 32, 'sha256').toString('hex'));

    expect(store.isPinSet()).toBe(true);
    expect(await store.verifyPin('1234')).toBe(true);
    expect(await store.verifyPin('1243')).toBe(false);
  });

  it('uses a fresh salt for every PIN', async () => {
    const storage = memoryStorage();
    const store = createPinStore(() => storage);
    await store.setPin('0000');
    const first = storage.getItem(APPLOCK_STORAGE_KEY);
    await store.setPin('0000');
    expect(storage.getItem(APPLOCK_STORAGE_KEY)).not.toBe(first);
  });

  it('turns the lock off only with the right PIN', async () => {
    const storage = memoryStorage();
    const store = createPinStore(() => storage);
    await store.setPin('5555');
    expect(await store.disablePin('5556')).toBe(false);
    expect(store.isPinSet()).toBe(true);
    expect(await store.disablePin('5555')).toBe(true);
    expect(store.isPinSet()).toBe(false);
  });

  it('counts a damaged record as no PIN without deriving', async () => {
    const storage = memoryStorage();
    storage.setItem(APPLOCK_STORAGE_KEY, record({ iterations: 2_000_000_000 }));
    const store = createPinStore(() => storage);
    expect(store.isPinSet()).toBe(false);
    expect(await store.verifyPin('1234')).toBe(false);
  });

  it.each<[string, () => Storage | undefined]>([
    ['no storage at all', () => undefined],
    [
      'a storage that refuses writes',
      () => {
        const storage = memoryStorage();
        storage.setItem = () => {
          throw new DOMException('full', 'QuotaExceededError');
        };
        return storage;
      },
    ],
    ['a storage that keeps nothing', () => ({ ...memoryStorage(), setItem: () => undefined, getItem: () => null })],
  ])('reports a PIN it could not keep in %s', async (_name, makeStorage) => {
    const broken = makeStorage();
    await expect(createPinStore(() => broken).setPin('1234')).rejects.toBeInstanceOf(PinNotStoredError);
  });

  it('keeps the earlier PIN in force when a new one cannot be stored', async () => {
    const storage = memoryStorage();
    const store = createPinStore(() => storage);
    await store.setPin('1111');
    storage.setItem = () => {
      throw new Error('denied');
    };
    await expect(store.setPin('2222')).rejects.toThrow(PinNotStoredError);
    expect(await store.verifyPin('1111')).toBe(true);
  });

  it('treats unavailable storage as no PIN', () => {
    const throwing = {
      getItem: () => {
        throw new Error('denied');
      },
    } as unknown as Storage;
    expect(createPinStore(() => throwing).isPinSet()).toBe(false);
    expect(createPinStore(() => undefined).isPinSet()).toBe(false);
  });
});

describe('resolveAppLockRecord', () => {
  it.each<[string, string | null, boolean]>([
    ['a valid record', record({}), true],
    ['the upper iteration bound', record({ iterations: 10_000_000 }), true],
    ['absent', null, false],
    ['not JSON', '{', false],
    ['an array', '[]', false],
    ['too few iterations', record({ iterations: 99_999 }), false],
    ['too many iterations', record({ iterations: 10_000_001 }), false],
    ['fractional iterations', record({ iterations: 100_000.5 }), false],
    ['iterations as text', record({ iterations: '100000' }), false],
    ['a short hash', record({ hashHex: 'abcd' }), false],
    ['an upper-case hash', record({ hashHex: 'AB'.repeat(32) }), false],
    ['a salt that is not Base64', record({ saltB64: '***' }), false],
    ['an empty salt', record({ saltB64: '' }), false],
    ['a missing salt', JSON.stringify({ hashHex: HASH, iterations: 100_000 }), false],
  ])('%s', (_name, raw, valid) => {
    expect(resolveAppLockRecord(raw) !== undefined).toBe(valid);
  });
});

describe('constantTimeEqual', () => {
  it.each<[string, string, boolean]>([
    ['abc', 'abc', true],
    ['abc', 'abd', false],
    ['abc', 'abcd', false],
    ['', '', true],
  ])('%j vs %j', (a, b, equal) => expect(constantTimeEqual(a, b)).toBe(equal));
});
