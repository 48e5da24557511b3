import { Link } from 'react-router';
import { PRIMARY, destVisible } from '../../../core/navigation/navigation';
import type { ShellActive } from '../../../core/routes/routes';
import { Icon, useText } from '../../../ui';
import { useModuleSettings } from '../../modules';
import styles from './BottomBar.module.css';

// The narrow-window navigation: every primary destination but statistics
// whose modules are on. Hidden by the stylesheet from 48rem up.
export function BottomBar({ active }: { active?: ShellActive }) {
  const text = useText();
  const { settings } = useModuleSettings();
  const dests = PRIMARY.filter((d) => d.id !== 'stats' && destVisible(d, settings));
  return (
    <nav className={styles.bar} aria-label={text('nav.primary')} data-ovra-bottom-bar="">
      {dests.map((d) => (
        <Link key={d.id} to={d.href} className={styles.item} aria-current={d.id === active ? 'page' : undefined}>
          <span className={styles.glyph}>
            <Icon name={d.icon} size={22} />
          </span>
          <span className={styles.label}>{text(d.labelKey)}</span>
        </Link>
      ))}
    </nav>
  );
}
