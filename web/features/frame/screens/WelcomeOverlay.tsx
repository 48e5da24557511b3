import { useEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import type { IconName } from '../../../core/navigation/iconNames';
import type { MessageKey } from '../../../i18n';
import { Icon, browserStorage, trapTab, useText } from '../../../ui';
import { WordMark } from './BrandMark';
import styles from './WelcomeOverlay.module.css';

export const WELCOME_SEEN_KEY = 'ovra:welcome-seen';

// Shown only when the flag can be read and is not set: without storage the
// overlay would come back on every start.
export function shouldShowWelcome(storage: Storage | undefined): boolean {
  try {
    if (!storage) return false;
    return storage.getItem(WELCOME_SEEN_KEY) !== '1';
  } catch {
    return false;
  }
}

const ROWS: readonly { icon: IconName; title: MessageKey; line: MessageKey }[] = [
  { icon: 'library', title: 'welcome.read', line: 'welcome.readLine' },
  { icon: 'headphones', title: 'welcome.listen', line: 'welcome.listenLine' },
  { icon: 'translate', title: 'welcome.learn', line: 'welcome.learnLine' },
];

export function WelcomeOverlay() {
  const text = useText();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [open, setOpen] = useState(() => shouldShowWelcome(browserStorage()));
  const dialogRef = useRef<HTMLDivElement>(null);
  const visible = open && pathname === '/library';

  useEffect(() => {
    if (visible) dialogRef.current?.querySelector<HTMLElement>('button')?.focus();
  }, [visible]);

  if (!visible) return null;

  const dismiss = () => {
    try {
      browserStorage()?.setItem(WELCOME_SEEN_KEY, '1');
    } catch {
      // Closed for this page only.
    }
    setOpen(false);
  };

  return (
    <div className={styles.overlay}>
      <div
        ref={dialogRef}
        className={styles.dialog}
        role="dialog"
        aria-modal="true"
        aria-label={text('welcome.label')}
        onKeyDown={(e) => trapTab(e, dialogRef.current)}
      >
        <WordMark />
        <h2 className={styles.heading}>{text('welcome.title')}</h2>
        <p className={styles.lead}>{text('welcome.lead')}</p>
        <ul className={styles.rows}>
          {ROWS.map((row) => (
            <li key={row.title} className={styles.row}>
              <span className={styles.rowIcon}>
                <Icon name={row.icon} size={22} />
              </span>
              <span>
                <strong className={styles.rowTitle}>{text(row.title)}</strong>
                <span className={styles.rowLine}>{text(row.line)}</span>
              </span>
            </li>
          ))}
        </ul>
        <button type="button" className={styles.primary} onClick={dismiss}>
          {text('welcome.start')}
        </button>
        <a
          className={styles.link}
          href="/onboarding"
          onClick={(e) => {
            e.preventDefault();
            dismiss();
            navigate('/onboarding');
          }}
        >
          {text('welcome.personalize')}
        </a>
        <p className={styles.note}>{text('welcome.note')}</p>
      </div>
    </div>
  );
}
