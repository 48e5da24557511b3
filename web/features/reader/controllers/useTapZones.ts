// The tap-zone grid, read again whenever the window gains focus: it is
// edited in the application's settings, possibly in another window.
import { useEffect, useState } from 'react';
import { loadTapZones, type StringStorage, type TapZones } from '../../../core/reader/settings';

export function useTapZones(storage: StringStorage | undefined): TapZones {
  const [zones, setZones] = useState(() => loadTapZones(storage));
  useEffect(() => {
    const reload = () => setZones(loadTapZones(storage));
    window.addEventListener('focus', reload);
    return () => window.removeEventListener('focus', reload);
  }, [storage]);
  return zones;
}
