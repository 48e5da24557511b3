// The local time for the footer, to the minute, refreshed every 30 seconds
// while it is shown; and the battery where the platform reports it.
import { useEffect, useState } from 'react';

const CLOCK_REFRESH_MS = 30_000;

function timeNow(): string {
  const now = new Date();
  return `${String(now.getHours()).padStart(2, '0')}:${String(now.getMinutes()).padStart(2, '0')}`;
}

export function useFooterClock(on: boolean): string | null {
  const [time, setTime] = useState(timeNow);
  useEffect(() => {
    if (!on) return;
    setTime(timeNow());
    const timer = window.setInterval(() => setTime(timeNow()), CLOCK_REFRESH_MS);
    return () => window.clearInterval(timer);
  }, [on]);
  return on ? time : null;
}

interface BatteryLike extends EventTarget {
  level: number;
  charging: boolean;
}

export interface BatteryState {
  percent: number;
  charging: boolean;
}

/** The battery, following its events; null where the platform does not say. */
export function useBattery(on: boolean): BatteryState | null {
  const [state, setState] = useState<BatteryState | null>(null);
  useEffect(() => {
    const nav = navigator as Navigator & { getBattery?: () => Promise<BatteryLike> };
    if (!on || typeof nav.getBattery !== 'function') return;
    let battery: BatteryLike | undefined;
    const read = () => battery && setState({ percent: Math.round(battery.level * 100), charging: battery.charging });
    nav.getBattery().then(
      (found) => {
        battery = found;
        read();
        found.addEventListener('levelchange', read);
        found.addEventListener('chargingchange', read);
      },
      () => undefined,
    );
    return () => {
      battery?.removeEventListener('levelchange', read);
      battery?.removeEventListener('chargingchange', read);
    };
  }, [on]);
  return on ? state : null;
}
