import { useEffect, useState } from 'react';
import { Icon, useText } from '../../../ui';
import { PIN_LENGTH } from '../stores/pinStore';
import styles from './PinPad.module.css';

export interface PinPadProps {
  // Called with the full PIN once the last digit is entered; the pad clears.
  onComplete: (pin: string) => void;
  disabled?: boolean;
}

const DIGITS = ['1', '2', '3', '4', '5', '6', '7', '8', '9'];

export function PinPad({ onComplete, disabled = false }: PinPadProps) {
  const text = useText();
  const [pin, setPin] = useState('');

  const press = (digit: string) => {
    if (disabled) return;
    const next = pin + digit;
    if (next.length < PIN_LENGTH) {
      setPin(next);
      return;
    }
    setPin('');
    onComplete(next);
  };
  const erase = () => setPin((p) => p.slice(0, -1));

  // Digits typed on the keyboard work as well as the on-screen pad.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.isComposing || event.ctrlKey || event.metaKey || event.altKey) return;
      if (/^[0-9]$/.test(event.key)) {
        event.preventDefault();
        press(event.key);
      } else if (event.key === 'Backspace') {
        event.preventDefault();
        erase();
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  });

  return (
    <div className={styles.pad}>
      <div
        className={styles.dots}
        aria-label={text('applock.entered', { n: pin.length, total: PIN_LENGTH })}
        role="img"
      >
        {Array.from({ length: PIN_LENGTH }, (_, i) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: a dot is its position in the PIN
          <span key={i} className={i < pin.length ? `${styles.dot} ${styles.filled}` : styles.dot} />
        ))}
      </div>
      <div className={styles.keys}>
        {DIGITS.map((d) => (
          <button key={d} type="button" className={styles.key} disabled={disabled} onClick={() => press(d)}>
            {d}
          </button>
        ))}
        <span />
        <button type="button" className={styles.key} disabled={disabled} onClick={() => press('0')}>
          0
        </button>
        <button
          type="button"
          className={`${styles.key} ${styles.erase}`}
          aria-label={text('applock.erase')}
          disabled={disabled || pin.length === 0}
          onClick={erase}
        >
          <Icon name="chevronLeft" size={22} />
        </button>
      </div>
    </div>
  );
}
