import { describe, expect, it } from 'vitest';
import { DEVICE_ID_KEY, type DeviceIdStorage, resolveDeviceId } from './deviceId';

function memoryStorage(initial: Record<string, string> = {}) {
  const map = new Map(Object.entries(initial));
  const storage: DeviceIdStorage = {
    getItem: (key) => map.get(key) ?? null,
    setItem: (key, value) => void map.set(key, value),
  };
  return { storage, map };
}

const broken: DeviceIdStorage = {
  getItem: () => {
    throw new Error('SecurityError');
  },
  setItem: () => {
    throw new Error('SecurityError');
  },
};

describe('resolveDeviceId', () => {
  it('keeps a stored id and creates, saves and then reuses one when missing', () => {
    const kept = memoryStorage({ [DEVICE_ID_KEY]: 'stored-id' });
    expect(
      resolveDeviceId(
        () => kept.storage,
        () => 'fresh',
      ),
    ).toBe('stored-id');

    const empty = memoryStorage();
    expect(
      resolveDeviceId(
        () => empty.storage,
        () => 'fresh-1',
      ),
    ).toBe('fresh-1');
    expect(empty.map.get(DEVICE_ID_KEY)).toBe('fresh-1');
    expect(
      resolveDeviceId(
        () => empty.storage,
        () => 'fresh-2',
      ),
    ).toBe('fresh-1');
  });

  it.each([
    ['empty', ''],
    ['with a space', 'a b'],
    ['oversized', 'x'.repeat(129)],
    ['non-ASCII', 'gerät'],
  ])('replaces a stored id that is %s', (_, stored) => {
    const { storage, map } = memoryStorage({ [DEVICE_ID_KEY]: stored });
    expect(
      resolveDeviceId(
        () => storage,
        () => 'fresh',
      ),
    ).toBe('fresh');
    expect(map.get(DEVICE_ID_KEY)).toBe('fresh');
  });

  it('gives each page a different random id when storage is missing or throws', () => {
    const ids = [
      resolveDeviceId(() => null),
      resolveDeviceId(() => broken),
      resolveDeviceId(() => {
        throw new Error('no localStorage');
      }),
    ];
    expect(new Set(ids).size).toBe(3);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f-]{36}$/);
  });
});
