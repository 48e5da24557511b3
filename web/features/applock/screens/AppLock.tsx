import { useEffect, useState, type ReactNode } from 'react';
import { Icon, useText } from '../../../ui';
import { WordMark } from '../../frame';
import { usePinAttempt } from '../controllers/usePinAttempt';
import { PinPad } from './PinPad';
import styles from './AppLock.module.css';

type LockState = 'locked' | 'open';

// A PIN screen over the whole interface. It decides in the first render, so
// no page content ever shows first; once unlocked the app stays open until
// the page is reloaded.
export function AppLock({ children }: { children: ReactNode }) {
  const text = useText();
  const { store, waitSeconds, attempt } = usePinAttempt();
  const [state, setState] = useState<LockState>(() => (store.isPinSet() ? 'locked' : 'open'));
  const [problem, setProblem] = useState<'wrong' | 'failed' | null>(null);

  // While locked no keyboard command may run behind the lock screen; the
  // pad's own listener sits on the same capturing stop and still hears keys.
  useEffect(() => {
    if (state !== 'locked') return;
    const swallow = (event: KeyboardEvent) => event.stopPropagation();
    window.addEventListener('keydown', swallow, true);
    return () => window.removeEventListener('keydown', swallow, true);
  }, [state]);

  if (state === 'open') return <>{children}</>;

  const onComplete = async (pin: string) => {
    try {
      if (await attempt(pin)) setState('open');
      else setProblem('wrong');
    } catch {
      // The check itself could not run (no Web Crypto, storage gone): say
      // so rather than call the PIN wrong.
      setProblem('failed');
    }
  };

  return (
    <div className={styles.screen} data-ovra-applock="">
      <div className={styles.card}>
        <WordMark />
        <span className={styles.lockGlyph}>
          <Icon name="lock" size={28} />
        </span>
        <h1 className={styles.heading}>{text('applock.locked')}</h1>
        <p className={problem ? `${styles.prompt} ${styles.error}` : styles.prompt} role="status" aria-live="polite">
          {waitSeconds > 0
            ? text('applock.wait', { n: waitSeconds })
            : problem === 'wrong'
              ? text('applock.wrong')
              : problem === 'failed'
                ? text('applock.failed')
                : text('applock.enterPin')}
        </p>
        <PinPad onComplete={onComplete} disabled={waitSeconds > 0} />
      </div>
    </div>
  );
}
