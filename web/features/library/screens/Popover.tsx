import { type ReactNode, useEffect, useId, useRef, useState } from 'react';
import styles from './Popover.module.css';

export interface PopoverProps {
  /** The button's content and its accessible name. */
  label: string;
  button: ReactNode;
  /** Marks the button, for a menu whose settings differ from the defaults. */
  marked?: boolean;
  className?: string;
  children: (close: () => void) => ReactNode;
}

// A button with a panel under it. Escape closes it and gives focus back to the
// button; so does a click outside.
export function Popover({ label, button, marked = false, className, children }: PopoverProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  const panelId = useId();

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: PointerEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      setOpen(false);
      trigger.current?.focus();
    };
    document.addEventListener('pointerdown', onPointer);
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('pointerdown', onPointer);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [open]);

  const close = () => {
    setOpen(false);
    trigger.current?.focus();
  };

  return (
    <div className={`${styles.root} ${className ?? ''}`} ref={root}>
      <button
        ref={trigger}
        type="button"
        className={styles.trigger}
        aria-label={label}
        aria-expanded={open}
        aria-controls={open ? panelId : undefined}
        data-marked={marked || undefined}
        onClick={() => setOpen((value) => !value)}
      >
        {button}
      </button>
      {open && (
        <div className={styles.panel} id={panelId} role="group" aria-label={label}>
          {children(close)}
        </div>
      )}
    </div>
  );
}
