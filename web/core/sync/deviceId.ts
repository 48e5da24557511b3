// This device's id: the device part of every HLC time written here and of
// review-log identities. It must be unique per device; a shared fallback id
// would make two devices' writes indistinguishable and let one silently win.

import { isValidDeviceId } from './hlc';

export const DEVICE_ID_KEY = 'ovra.sync.deviceId';

export type DeviceIdStorage = Pick<Storage, 'getItem' | 'setItem'>;

/**
 * The stored id when it is a valid one; otherwise a fresh random id, saved
 * when storage allows. When storage is unavailable or refuses the write, the
 * id is still random, only not kept past this page.
 */
export function resolveDeviceId(
  storage: () => DeviceIdStorage | null | undefined,
  randomUUID: () => string = () => crypto.randomUUID(),
): string {
  let store: DeviceIdStorage | null | undefined;
  try {
    store = storage();
    const stored = store?.getItem(DEVICE_ID_KEY);
    if (isValidDeviceId(stored)) return stored;
  } catch {
    // Storage blocked or broken: fall through to a fresh id.
  }
  const id = randomUUID();
  if (!isValidDeviceId(id)) throw new RangeError('generated device id is not a valid HLC device id');
  try {
    store?.setItem(DEVICE_ID_KEY, id);
  } catch {
    // Quota or privacy mode: the id lives for this page only.
  }
  return id;
}
