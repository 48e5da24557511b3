// The controls of the reader settings panel: a labelled row holding a
// switch, a stepper, a row of buttons or a drop-down.
import { type ReactNode, useId } from 'react';
import { useText } from '../../../../ui';
import styles from './ReaderSettingsPanel.module.css';

export function SettingRow({
  label,
  labelId,
  dimmed,
  hint,
  children,
  wide,
}: {
  label: string;
  labelId?: string;
  dimmed?: boolean;
  hint?: string;
  children: ReactNode;
  /** The control goes under the label rather than beside it. */
  wide?: boolean;
}) {
  return (
    <div className={`${styles.row} ${wide ? styles.rowWide : ''} ${dimmed ? styles.dimmed : ''}`} inert={dimmed}>
      <div className={styles.rowText}>
        <span id={labelId} className={styles.rowLabel}>
          {label}
        </span>
        {hint && <span className={styles.rowHint}>{hint}</span>}
      </div>
      <div className={styles.rowControl}>{children}</div>
    </div>
  );
}

export function SwitchControl({
  label,
  checked,
  dimmed,
  hint,
  onChange,
}: {
  label: string;
  checked: boolean;
  dimmed?: boolean;
  hint?: string;
  onChange(checked: boolean): void;
}) {
  const id = useId();
  return (
    <SettingRow label={label} labelId={id} dimmed={dimmed} hint={hint}>
      <button
        type="button"
        role="switch"
        aria-checked={checked}
        aria-labelledby={id}
        className={styles.switch}
        onClick={() => onChange(!checked)}
      >
        <span className={styles.switchThumb} />
      </button>
    </SettingRow>
  );
}

export function StepperControl({
  label,
  value,
  shown,
  canDecrease,
  canIncrease,
  dimmed,
  onStep,
}: {
  label: string;
  value: number;
  /** The value as shown, with its unit. */
  shown: string;
  canDecrease: boolean;
  canIncrease: boolean;
  dimmed?: boolean;
  onStep(direction: 1 | -1): void;
}) {
  const text = useText();
  const id = useId();
  return (
    <SettingRow label={label} labelId={id} dimmed={dimmed}>
      <div className={styles.stepper} role="group" aria-labelledby={id}>
        <button
          type="button"
          className={styles.stepButton}
          aria-label={text('readerSettings.decrease', { label })}
          disabled={!canDecrease}
          onClick={() => onStep(-1)}
        >
          −
        </button>
        <output className={styles.stepValue} aria-live="polite" data-value={value}>
          {shown}
        </output>
        <button
          type="button"
          className={styles.stepButton}
          aria-label={text('readerSettings.increase', { label })}
          disabled={!canIncrease}
          onClick={() => onStep(1)}
        >
          +
        </button>
      </div>
    </SettingRow>
  );
}

export interface ChoiceOption<T> {
  value: T;
  label: string;
}

export function ButtonRowControl<T extends string | number>({
  label,
  value,
  options,
  dimmed,
  onChange,
}: {
  label: string;
  value: T;
  options: readonly ChoiceOption<T>[];
  dimmed?: boolean;
  onChange(value: T): void;
}) {
  const id = useId();
  return (
    <SettingRow label={label} labelId={id} dimmed={dimmed}>
      <div className={styles.buttonRow} role="group" aria-labelledby={id}>
        {options.map((option) => (
          <button
            key={String(option.value)}
            type="button"
            className={styles.choice}
            aria-pressed={option.value === value}
            onClick={() => onChange(option.value)}
          >
            {option.label}
          </button>
        ))}
      </div>
    </SettingRow>
  );
}

export function SelectControl({
  label,
  value,
  options,
  dimmed,
  onChange,
}: {
  label: string;
  value: string;
  options: readonly ChoiceOption<string>[];
  dimmed?: boolean;
  onChange(value: string): void;
}) {
  const id = useId();
  // A stored value the menu no longer offers (a deleted font) still shows.
  const known = options.some((option) => option.value === value);
  return (
    <SettingRow label={label} labelId={id} dimmed={dimmed}>
      <select
        className={styles.select}
        aria-labelledby={id}
        value={value}
        onChange={(event) => onChange(event.currentTarget.value)}
      >
        {!known && <option value={value}>{value}</option>}
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </SettingRow>
  );
}
