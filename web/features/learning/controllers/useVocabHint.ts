// The first-use hint of language learning: shown under the switch while the
// mode is available but off, until the user dismisses it or turns the mode on.
import { useCallback, useEffect, useState } from 'react';
import { getSettingsFlag, setSettingsFlag } from '../../settings';

export interface VocabHint {
  shown: boolean;
  dismiss(): void;
}

export function useVocabHint(available: boolean, on: boolean): VocabHint {
  // Unknown until the flag is read: a hint that flashes and goes is worse than none.
  const [seen, setSeen] = useState<boolean | null>(null);
  useEffect(() => {
    let active = true;
    getSettingsFlag('seenVocabHint').then(
      (value) => active && setSeen(value),
      () => active && setSeen(true),
    );
    return () => {
      active = false;
    };
  }, []);
  const dismiss = useCallback(() => {
    setSeen(true);
    void setSettingsFlag('seenVocabHint').catch(() => undefined);
  }, []);
  useEffect(() => {
    if (on && seen === false) dismiss();
  }, [on, seen, dismiss]);
  return { shown: available && !on && seen === false, dismiss };
}
