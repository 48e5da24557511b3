import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import type { ShellActive } from '../../../core/routes/routes';
import { WINDOW_EVENTS, announce } from '../../../core/navigation/windowEvents';
import { Icon, useText } from '../../../ui';
import { BottomBar } from './BottomBar';
import { BrandMark } from './BrandMark';
import styles from './AppShell.module.css';

export type ShellWidth = 'reading' | 'default' | 'wide';

export interface AppShellProps {
  active?: ShellActive;
  title?: ReactNode;
  actions?: ReactNode;
  // Shown between the title and the palette button on wide windows only.
  headerContent?: ReactNode;
  // Shown under the header on narrow windows only.
  subnav?: ReactNode;
  back?: string | (() => void);
  width?: ShellWidth;
  children?: ReactNode;
}

// The frame of every page: skip link, sticky header, the main column and,
// on narrow windows, the bottom bar.
export function AppShell({
  active,
  title,
  actions,
  headerContent,
  subnav,
  back,
  width = 'default',
  children,
}: AppShellProps) {
  const text = useText();
  const navigate = useNavigate();
  const hasHeader = title !== undefined || actions !== undefined || subnav !== undefined || back !== undefined;
  const goBack = () => (typeof back === 'function' ? back() : back !== undefined && navigate(back));

  return (
    <div className={styles.shell}>
      <a className={styles.skip} href="#main">
        {text('a11y.skipToContent')}
      </a>
      {hasHeader && (
        <header className={styles.header}>
          <div className={styles.headerRow}>
            <span className={styles.brand}>
              <BrandMark size={30} />
            </span>
            {back !== undefined && (
              <button
                type="button"
                className={`${styles.iconButton} ${styles.back}`}
                aria-label={text('a11y.back')}
                onClick={goBack}
              >
                <Icon name="chevronLeft" size={22} />
              </button>
            )}
            <h1 className={styles.title}>{title}</h1>
            {headerContent !== undefined && <div className={styles.headerContent}>{headerContent}</div>}
            <div className={styles.actions}>
              <button
                type="button"
                className={styles.iconButton}
                aria-label={text('cmd.commandPalette')}
                title={text('cmd.commandPalette')}
                onClick={() => announce(window, WINDOW_EVENTS.openCommandPalette)}
              >
                <Icon name="grid" size={20} />
              </button>
              {actions}
            </div>
          </div>
          {subnav !== undefined && <div className={styles.subnav}>{subnav}</div>}
        </header>
      )}
      <main id="main" tabIndex={-1} className={hasHeader ? styles.main : styles.mainBare}>
        {hasHeader ? <div className={`${styles.column} ${styles[width]}`}>{children}</div> : children}
      </main>
      <BottomBar active={active} />
      {/* The floating translation control (page translation of #main) joins here with the translation hub. */}
    </div>
  );
}
