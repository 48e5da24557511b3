// Passive capture: while on, every word looked up or tapped in the reader is
// recorded in the lookup history. One synced setting.
import { loadSystemSettings, useSyncedSetting } from '../../settings';

export async function loadPassiveCapture(): Promise<boolean> {
  return (await loadSystemSettings()).passiveCapture;
}

export function usePassiveCapture() {
  return useSyncedSetting('passiveCapture');
}
