import { useEffect, useRef } from 'react';
import { dialogStyles as frame, trapTab, useText } from '../../../ui';
import controls from './Controls.module.css';

export interface ConfirmDialogProps {
  title: string;
  message: string;
  confirmLabel: string;
  onConfirm: () => void;
  onCancel: () => void;
}

// Asks before something that cannot be undone. Focus starts on Cancel.
export function ConfirmDialog({ title, message, confirmLabel, onConfirm, onCancel }: ConfirmDialogProps) {
  const text = useText();
  const dialog = useRef<HTMLDivElement>(null);
  const cancel = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    cancel.current?.focus();
    return () => previous?.focus?.();
  }, []);
  return (
    <div
      className={frame.overlay}
      style={
        { '--dialog-top': '20vh', '--dialog-width': '26rem', '--dialog-max-height': '60vh' } as React.CSSProperties
      }
      onPointerDown={(event) => event.target === event.currentTarget && onCancel()}
    >
      <div
        ref={dialog}
        className={frame.dialog}
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="ovra-confirm-title"
        aria-describedby="ovra-confirm-message"
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.stopPropagation();
            onCancel();
          } else if (dialog.current) trapTab(event.nativeEvent, dialog.current);
        }}
        style={{ padding: 'var(--space-5)', gap: 'var(--space-3)' }}
      >
        <h2 id="ovra-confirm-title" style={{ fontSize: 'var(--text-lg)' }}>
          {title}
        </h2>
        <p id="ovra-confirm-message" style={{ color: 'var(--color-fg-muted)' }}>
          {message}
        </p>
        <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 'var(--space-2)' }}>
          <button ref={cancel} type="button" className={controls.button} onClick={onCancel}>
            {text('common.cancel')}
          </button>
          <button type="button" className={controls.danger} onClick={onConfirm}>
            {confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
