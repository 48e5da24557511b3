// Rows of the library's view menus: a labelled set of chips of which one is
// pressed, and a stepper for the column count.
import { useId } from 'react';
import { stepColumns } from '../../../core/library';
import { useText } from '../../../ui';
import controls from './Controls.module.css';

export interface ChipRowProps<T extends string> {
  label: string;
  options: readonly T[];
  value: T;
  labelOf: (option: T) => string;
  disabled?: boolean;
  onSelect: (option: T) => void;
}

export function ChipRow<T extends string>({ label, options, value, labelOf, disabled, onSelect }: ChipRowProps<T>) {
  const id = useId();
  return (
    <div className={controls.section}>
      <span className={controls.sectionLabel} id={id}>
        {label}
      </span>
      <div className={controls.chips} role="group" aria-labelledby={id}>
        {options.map((option) => (
          <button
            key={option}
            type="button"
            className={controls.chip}
            aria-pressed={value === option}
            disabled={disabled}
            onClick={() => onSelect(option)}
          >
            {labelOf(option)}
          </button>
        ))}
      </div>
    </div>
  );
}

export interface ColumnsStepperProps {
  /** 0 for as many as fit. */
  columns: number;
  max: number;
  disabled: boolean;
  onChange: (columns: number) => void;
}

export function ColumnsStepper({ columns, max, disabled, onChange }: ColumnsStepperProps) {
  const text = useText();
  const id = useId();
  return (
    <div className={controls.section}>
      <span className={controls.sectionLabel} id={id}>
        {text('libraryView.columns')}
      </span>
      <div className={controls.stepper} role="group" aria-labelledby={id}>
        <button
          type="button"
          className={controls.iconButton}
          aria-label={text('libraryView.fewerColumns')}
          disabled={disabled || columns === 0}
          onClick={() => onChange(stepColumns(columns, -1, max))}
        >
          −
        </button>
        <output className={controls.stepperValue} aria-live="polite">
          {columns === 0 ? text('libraryView.columnsAuto') : columns}
        </output>
        <button
          type="button"
          className={controls.iconButton}
          aria-label={text('libraryView.moreColumns')}
          disabled={disabled || columns === max}
          onClick={() => onChange(stepColumns(columns, 1, max))}
        >
          +
        </button>
      </div>
    </div>
  );
}
